# How tests are found, registered and run. A cross build runs each test program through the
# emulator (Wine), so every test is registered from its source, by the same name as natively.

include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # GoogleTest built for the target from the source Debian ships.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # A system whose programs end differently gives GoogleTest a main of its own.
  if(VELLMARK_GTEST_MAIN)
    set_property(TARGET gtest_main PROPERTY SOURCES ${VELLMARK_GTEST_MAIN})
  endif()
  # Every test runs under the emulator, in one of a pool of workers (a prefix on a display of
  # its own each), made as the tests first need them and ended after the run.
  set(VELLMARK_EMULATOR_ENVIRONMENT VELLMARK_WINE_POOL=${CMAKE_BINARY_DIR}/wine)
  add_test(NAME emulator.prepare COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --prepare)
  add_test(NAME emulator.stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set_tests_properties(emulator.prepare PROPERTIES FIXTURES_SETUP emulator LABELS emulator
                       ENVIRONMENT ${VELLMARK_EMULATOR_ENVIRONMENT})
  set_tests_properties(emulator.stop PROPERTIES FIXTURES_CLEANUP emulator LABELS emulator
                       ENVIRONMENT ${VELLMARK_EMULATOR_ENVIRONMENT})
else()
  find_package(GTest REQUIRED)
  if(NOT VELLMARK_SANITIZE)
    find_program(VALGRIND valgrind)
    if(NOT VALGRIND)
      message(STATUS "valgrind not found: the memcheck tests are left out (make test installs it)")
    endif()
  endif()
endif()

# Every test writes below the build folder only: its temporary folders (and those of every program
# it starts) in tmp/, open to all as the system's is, and what desktop programs keep for a user
# (openbox's log and sessions, dconf's and fontconfig's caches, a browser's settings and crash
# reports) in home/, never into the user's home or the system's temporary folder. Set in ctest's
# own environment, which every test inherits, discovered GoogleTest programs too. In `make test`'s
# sandbox (tests/support/sandbox.sh) the temporary folder is the step's own /tmp instead, whose
# leftovers fail the step, and the desktop's folders are the sandbox's. A socket's path holds 107
# bytes and the programs make theirs in the temporary folder (a browser's, a compositor's): a
# build folder too deep for them keeps the system's temporary folder, and so does one closed to
# others when root, as the programs a test runs as "nobody" need to reach it (a clone under
# /root).
set(VELLMARK_TEST_TEMP ${CMAKE_BINARY_DIR}/tmp)
set(VELLMARK_TEST_HOME ${CMAKE_BINARY_DIR}/home)
set(test_temp_usable TRUE)
string(LENGTH "${VELLMARK_TEST_TEMP}" test_temp_length)
if(test_temp_length GREATER 40)
  set(test_temp_usable FALSE)
  message(STATUS "${VELLMARK_TEST_TEMP} is too long a path for the sockets made in it: the "
                 "tests' temporary folders stay in the system's outside `make test`")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(test_temp_usable AND user STREQUAL "0")
  execute_process(COMMAND setpriv --reuid=nobody --regid=nogroup --clear-groups
                          test -x ${CMAKE_BINARY_DIR} RESULT_VARIABLE closed)
  if(closed)
    set(test_temp_usable FALSE)
    message(STATUS "${CMAKE_BINARY_DIR} is closed to nobody: the tests' temporary folders "
                   "stay in the system's outside `make test`")
  endif()
endif()
# In the sandbox the desktop's folders are its own too, below a short path: fontconfig leaks
# what it reads from a configuration folder whose path is long (a clone 100 characters deep).
string(CONCAT test_environment "if(DEFINED ENV{VELLMARK_SANDBOX})\n"
       "  set(desktop_home \"\$ENV{VELLMARK_SANDBOX}\")\n"
       "else()\n"
       "  set(desktop_home [[${VELLMARK_TEST_HOME}]])\n")
if(test_temp_usable)
  string(APPEND test_environment "  file(MAKE_DIRECTORY [[${VELLMARK_TEST_TEMP}]])\n"
         "  execute_process(COMMAND chmod 1777 [[${VELLMARK_TEST_TEMP}]])\n"
         "  set(ENV{TMPDIR} [[${VELLMARK_TEST_TEMP}]])\n")
endif()
string(APPEND test_environment "endif()\n")
foreach(variable_folder XDG_CONFIG_HOME=config XDG_CACHE_HOME=cache XDG_DATA_HOME=share
                        XDG_STATE_HOME=state)
  string(REPLACE "=" ";" variable_folder ${variable_folder})
  list(GET variable_folder 0 variable)
  list(GET variable_folder 1 folder)
  string(APPEND test_environment "file(MAKE_DIRECTORY \"\${desktop_home}/${folder}\")\n"
         "set(ENV{${variable}} \"\${desktop_home}/${folder}\")\n")
endforeach()
# Python's compiled caches would otherwise land beside the test scripts in the source tree.
string(APPEND test_environment "set(ENV{PYTHONPYCACHEPREFIX} [[${CMAKE_BINARY_DIR}/pycache]])\n")
file(WRITE ${CMAKE_BINARY_DIR}/test_environment.cmake "${test_environment}")
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_BINARY_DIR}/test_environment.cmake)

# A tool that some tests need: found, or those tests are left out with a message. `make test`
# installs every one of them.
function(vellmark_find_test_tool variable program what)
  find_program(${variable} ${program})
  if(NOT ${variable})
    message(STATUS "${program} not found: ${what} left out (make test installs it)")
  endif()
endfunction()

# The properties a registration asks for, from the caller's parsed test_ variables: its label
# (unit unless given), timeout, the fixture it needs and whether it runs alone in `properties`,
# its variables in `environment`; under the emulator also the emulator's fixture and variables.
macro(vellmark_test_properties)
  if(NOT test_LABEL)
    set(test_LABEL unit)
  endif()
  set(properties LABELS ${test_LABEL})
  set(environment ${test_ENVIRONMENT})
  if(CMAKE_CROSSCOMPILING)
    if(test_FIXTURE)
      message(FATAL_ERROR "a test under the emulator takes the emulator's fixture alone")
    endif()
    list(APPEND properties FIXTURES_REQUIRED emulator)
    list(APPEND environment ${VELLMARK_EMULATOR_ENVIRONMENT})
  elseif(test_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${test_FIXTURE})
  endif()
  if(test_TIMEOUT)
    list(APPEND properties TIMEOUT ${test_TIMEOUT})
  endif()
  if(test_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
endmacro()

# Registers a test that is not a GoogleTest program. Under the emulator a command that is no
# program of the build (a script, say) holds one worker for all the programs it starts.
#   vellmark_add_test(NAME COMMAND... [LABEL label] [TIMEOUT s] [FIXTURE name] [SERIAL]
#                     [ENVIRONMENT var=value...])
function(vellmark_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "SERIAL" "LABEL;TIMEOUT;FIXTURE" "COMMAND;ENVIRONMENT")
  vellmark_test_properties()
  list(GET test_COMMAND 0 program)
  if(CMAKE_CROSSCOMPILING AND NOT TARGET ${program})
    list(PREPEND test_COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --hold)
  endif()
  add_test(NAME ${name} COMMAND ${test_COMMAND})
  set_tests_properties(${name} PROPERTIES ${properties} ENVIRONMENT "${environment}")
endfunction()

# Registers every test of a GoogleTest program on its own: found by running the program
# natively, read from its source when cross-built, so that both builds list the same names.
#   vellmark_add_gtest(TARGET [LABEL label] [TIMEOUT s] [FIXTURE name] [SERIAL]
#                      [ENVIRONMENT var=value...])
function(vellmark_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 test "SERIAL" "LABEL;TIMEOUT;FIXTURE" "ENVIRONMENT")
  vellmark_test_properties()
  if(CMAKE_CROSSCOMPILING)
    gtest_add_tests(TARGET ${target} TEST_LIST tests)
    # Shown as skipped, as discovery shows them natively, not as passed.
    set_tests_properties(${tests} PROPERTIES ${properties} ENVIRONMENT "${environment}"
                         SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  else()
    # Discovery takes properties as a flat list: one variable at most here.
    list(LENGTH environment variables)
    if(variables GREATER 1)
      message(FATAL_ERROR "${target}: give a native GoogleTest program one variable at most")
    endif()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 30
                         PROPERTIES ${properties} ENVIRONMENT "${environment}")
  endif()
endfunction()

# Runs a whole test program once more under valgrind's memcheck; any error fails it.
function(vellmark_add_memcheck target)
  if(VALGRIND)
    add_test(NAME memcheck.${target}
             COMMAND ${VALGRIND} --error-exitcode=1 --leak-check=full
                     --errors-for-leak-kinds=definite,indirect --track-fds=no -q
                     $<TARGET_FILE:${target}>)
    set_tests_properties(memcheck.${target} PROPERTIES LABELS memcheck)
  endif()
endfunction()
