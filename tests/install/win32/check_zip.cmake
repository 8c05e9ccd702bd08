# Builds the Windows zip with cpack and checks what a Windows user finds in it: both programs,
# the short text on how to use them and the licence, side by side, the texts with CR LF line
# ends, and the text's usage as the packed vellmark-cli.exe prints it. The zip stays unpacked in
# BUILD/zip-check/unpacked for the tests that run its programs.
#   cmake -DBUILD=... -DVERSION=... -DCMAKE_CPACK_COMMAND=... -DLICENSE=... -DEMULATOR=...
#         -P check_zip.cmake
cmake_policy(SET CMP0007 NEW)
set(check ${BUILD}/zip-check)
file(REMOVE_RECURSE ${check})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP -B ${check} WORKING_DIRECTORY ${BUILD}
                RESULT_VARIABLE packed OUTPUT_QUIET)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed")
endif()
set(zip ${check}/vellmark-${VERSION}-windows-x86_64.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${zip} OUTPUT_VARIABLE listed RESULT_VARIABLE read)
if(NOT read EQUAL 0)
  message(FATAL_ERROR "no readable ${zip}")
endif()
string(REPLACE "\n" ";" files "${listed}")
list(SORT files)
list(REMOVE_ITEM files "")
if(NOT files STREQUAL "LICENSE.txt;README.txt;Vellmark.exe;vellmark-cli.exe")
  message(FATAL_ERROR "the zip holds: ${files}")
endif()
set(unpacked ${check}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${zip}")
endif()

# Every line of the texts ends in CR LF, read byte by byte (a text read drops the CRs); without
# the CRs the licence is the repository's.
foreach(text README.txt LICENSE.txt)
  file(READ ${unpacked}/${text} bytes HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(FIND "${bytes}" " 0d 0a" crlf)
  string(REPLACE " 0d 0a" "" bytes "${bytes}")
  string(FIND "${bytes}" " 0a" lone_lf)
  string(FIND "${bytes}" " 0d" lone_cr)
  if(crlf EQUAL -1 OR NOT lone_lf EQUAL -1 OR NOT lone_cr EQUAL -1)
    message(FATAL_ERROR "${text}: not every line ends in CR LF")
  endif()
  file(READ ${unpacked}/${text} ${text})
endforeach()
file(READ ${LICENSE} licence)
if(NOT LICENSE.txt STREQUAL licence)
  message(FATAL_ERROR "LICENSE.txt is not the licence")
endif()

# What the text must tell: the programs' names, where the command line runs, and that Save ROM
# and set change the ROM itself.
foreach(words "Vellmark.exe" "vellmark-cli.exe runs in a Command Prompt or in PowerShell"
        "Keep a copy of your ROM: Save ROM and \"vellmark-cli set\" write the new times into the ROM\nitself, in place"
        "use \"vellmark-cli patch\"")
  string(FIND "${README.txt}" "${words}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "README.txt does not say: ${words}")
  endif()
endforeach()
# The text sends to the usage the packed program prints, which must print it.
string(FIND "${README.txt}" "\"vellmark-cli --help\"" found)
if(found EQUAL -1)
  message(FATAL_ERROR "README.txt does not point to \"vellmark-cli --help\"")
endif()
execute_process(COMMAND ${EMULATOR} ${unpacked}/vellmark-cli.exe --help OUTPUT_VARIABLE help
                RESULT_VARIABLE helped)
string(FIND "${help}" "Usage: vellmark-cli " usage)
if(NOT helped EQUAL 0 OR NOT usage EQUAL 0)
  message(FATAL_ERROR "vellmark-cli.exe --help failed: ${helped}\n${help}")
endif()
