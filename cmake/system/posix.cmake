# A Unix desktop: the usual install layout, manual pages, bash completion, a Debian package.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/../hardening.cmake)
set(VELLMARK_CLI ON)
set(VELLMARK_ZLIB ON)
set(VELLMARK_MAN_PAGES ON)
set(VELLMARK_SHELL_COMPLETION ON)
set(VELLMARK_PACKAGE_GENERATOR DEB)
# Debian's documentation folder: the licence as its copyright file, and the changelog.
set(VELLMARK_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vellmark)
set(VELLMARK_CHANGELOG ON)
set(VELLMARK_LICENSE_DESTINATION ${VELLMARK_DOC_DESTINATION})
set(VELLMARK_LICENSE_NAME copyright)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The copyright file in Debian's machine-readable form, made from LICENSE: the MIT licence is
# "Expat" there, its text a field whose lines start with a space and whose empty lines are dots.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n+(.+)$")
  message(FATAL_ERROR "LICENSE: no copyright line with the licence's text after it")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence_text)
string(REPLACE "\n\n" "\n.\n" licence_text "${licence_text}")
string(REPLACE "\n" "\n " licence_text "${licence_text}")
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/copyright @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @PROJECT_NAME@

Files: *
Copyright: @copyright_holders@
License: Expat
 @licence_text@
")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
set(VELLMARK_LICENSE_FILE ${PROJECT_BINARY_DIR}/copyright)
