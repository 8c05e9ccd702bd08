# Builds the Windows zip with cpack and checks that it holds both programs, the short text on
# how to use them and the licence, side by side.
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${BUILD}/zip-check WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE packed OUTPUT_QUIET)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed")
endif()
set(zip ${BUILD}/zip-check/vellmark-${VERSION}-windows-x86_64.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listed RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "no readable ${zip}")
endif()
string(REPLACE "\n" ";" files "${listed}")
list(SORT files)
list(REMOVE_ITEM files "")
if(NOT files STREQUAL "LICENSE.txt;README.txt;vellmark-cli.exe;vellmark.exe")
  message(FATAL_ERROR "the zip holds: ${files}")
endif()
file(REMOVE_RECURSE ${BUILD}/zip-check)
