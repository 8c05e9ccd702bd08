# Windows: both programs side by side at the top of their folder, with their resources, in a zip.
enable_language(RC)
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the programs are installed")
include(GNUInstallDirs)
set(VELLMARK_CLI ON)
set(VELLMARK_ZLIB ON)
set(VELLMARK_MAN_PAGES OFF)
set(VELLMARK_SHELL_COMPLETION OFF)
set(VELLMARK_CHANGELOG OFF)
set(VELLMARK_PACKAGE_GENERATOR ZIP)
# zlib linked into each program, as the rest of the run-time is: no zlib1.dll beside them.
set(ZLIB_USE_STATIC_LIBS ON)
set(VELLMARK_LICENSE_DESTINATION .)
set(VELLMARK_LICENSE_NAME LICENSE.txt)
# The text files with Windows' line endings, for Notepad and the like.
set(VELLMARK_LICENSE_FILE ${PROJECT_BINARY_DIR}/windows/LICENSE.txt)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${VELLMARK_LICENSE_FILE} @ONLY NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/docs/windows-readme.txt ${PROJECT_BINARY_DIR}/windows/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/windows/README.txt DESTINATION .)
set(CPACK_PACKAGE_FILE_NAME vellmark-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(${CMAKE_CURRENT_LIST_DIR}/win32_msi.cmake)
