# The one place that picks the backends. Every other CMake file takes these names as they are,
# as folder names (`os/${VELLMARK_OS}`, `window/${VELLMARK_WINDOW_BACKEND}`), and never asks
# which system it is built for.
#   VELLMARK_OS              the file layer and the process: one of VELLMARK_SYSTEMS
#   VELLMARK_WINDOW_BACKEND  the window layer: one of VELLMARK_WINDOW_BACKENDS
# A new port adds a folder of each kind it needs and its name to a list here (docs/porting.md).
# The include checker takes its backend folders from these lists.
set(VELLMARK_SYSTEMS posix win32 web)
# `null` draws nothing and needs no display: the window suite's quickest run, and where a port of
# the window starts (docs/porting.md).
set(VELLMARK_WINDOW_BACKENDS qt win32 html null)
if(WIN32)
  set(default_os win32)
  set(default_window_backend win32)
elseif(EMSCRIPTEN)
  set(default_os web)
  set(default_window_backend html)
else()
  set(default_os posix)
  set(default_window_backend qt)
endif()
set(VELLMARK_OS ${default_os} CACHE STRING "The system the file layer is written for")
set_property(CACHE VELLMARK_OS PROPERTY STRINGS ${VELLMARK_SYSTEMS})
set(VELLMARK_WINDOW_BACKEND ${default_window_backend} CACHE STRING "The toolkit of the window")
set_property(CACHE VELLMARK_WINDOW_BACKEND PROPERTY STRINGS ${VELLMARK_WINDOW_BACKENDS})

foreach(choice VELLMARK_OS VELLMARK_WINDOW_BACKEND)
  get_property(known CACHE ${choice} PROPERTY STRINGS)
  if(NOT ${choice} IN_LIST known)
    message(FATAL_ERROR "${choice} is ${${choice}}; it is one of: ${known}")
  endif()
endforeach()
message(STATUS "Backends: files ${VELLMARK_OS}, window ${VELLMARK_WINDOW_BACKEND}")

# What the system's users expect around the programs: install layout, package and resources.
include(${CMAKE_CURRENT_LIST_DIR}/system/${VELLMARK_OS}.cmake)
