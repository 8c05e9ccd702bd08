# Installs the build into a fresh folder and checks that the program, its launcher entry, its
# icon and its AppStream metainfo land where the desktop looks, and that both files validate.
set(prefix ${BUILD}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

foreach(path bin/vellmark bin/vellmark-cli
             share/applications/org.vellmark.Vellmark.desktop
             share/metainfo/org.vellmark.Vellmark.metainfo.xml
             share/icons/hicolor/16x16/apps/vellmark.png)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${prefix}/share/applications/org.vellmark.Vellmark.desktop
                RESULT_VARIABLE desktop OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT desktop EQUAL 0 OR NOT said STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
execute_process(COMMAND appstreamcli validate --no-net ${prefix}/share/metainfo/org.vellmark.Vellmark.metainfo.xml
                RESULT_VARIABLE metainfo OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT metainfo EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${said}")
endif()

file(READ ${prefix}/share/icons/hicolor/16x16/apps/vellmark.png png HEX LIMIT 24)
# The PNG signature, then the IHDR chunk with a width and height of 16.
if(NOT png MATCHES "^89504e470d0a1a0a0000000d4948445200000010" OR
   NOT png MATCHES "00000010$")
  message(FATAL_ERROR "the icon is not a 16 x 16 PNG: ${png}")
endif()
file(REMOVE_RECURSE ${prefix})
