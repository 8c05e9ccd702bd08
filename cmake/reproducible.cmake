# Two builds of one commit make the same packages, byte for byte, wherever the clone and its build
# folder lie and whenever they are built (tests/install/check_reproducible.py builds twice and
# compares). Each package's times are the commit's (cmake/source_date_epoch.cmake).

# No build folder or clone in what the compiler writes: file names in the debug information and in
# __FILE__ are relative to the clone, the build folder's named "build" wherever it lies (the later
# map wins where both match). Not under the sanitizers, whose reports name the files as they lie.
if(NOT VELLMARK_SANITIZE)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()
# The linker stamps a Windows program with the time it is linked unless told not to.
if(WIN32)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# cpack dates the .deb's and the zip's entries by SOURCE_DATE_EPOCH, set when it starts
# (cpack_project_config.cmake); the modes of the folders it stages and of the .deb's members are
# what the builder's umask makes them, and its zip lists the files as the file system returns
# them, with local times: each is mended before or after it packs.
set(CPACK_VELLMARK_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_staged_folders.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack_packed.cmake)
# Python writes the zips again: needed where the system's package is one.
if(VELLMARK_PACKAGE_GENERATOR STREQUAL "ZIP")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
else()
  find_package(Python3 COMPONENTS Interpreter)
endif()
set(CPACK_VELLMARK_PYTHON ${Python3_EXECUTABLE})
