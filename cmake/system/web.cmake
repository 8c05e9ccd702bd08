# The browser: one folder of static files (the page, its script and WebAssembly) to put on a web
# host, in a zip; no vellmark-cli, manual pages or shell completion, nothing to install into.
include(GNUInstallDirs)
set(CMAKE_INSTALL_BINDIR . CACHE PATH "Where the page's files are installed")
set(VELLMARK_CLI OFF)
set(VELLMARK_MAN_PAGES OFF)
set(VELLMARK_SHELL_COMPLETION OFF)
set(VELLMARK_CHANGELOG OFF)
set(VELLMARK_PACKAGE_GENERATOR ZIP)
set(VELLMARK_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
set(VELLMARK_LICENSE_DESTINATION .)
set(VELLMARK_LICENSE_NAME LICENSE.txt)
# No zlib is built for WebAssembly here (Debian's emscripten ships none of its ports): the file
# layer takes the CRC-32 itself (platform/os/web/crc32.cpp).
set(VELLMARK_ZLIB OFF)
# The tests run through node-run.sh also when configured by emcmake, which names plain node.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/node-run.sh)
# C++ exceptions are caught, across the awaited calls too: by default emscripten only throws them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A test program's main returns before its awaited calls are done: GoogleTest's main here ends
# the process with the tests' status itself.
set(VELLMARK_GTEST_MAIN ${PROJECT_SOURCE_DIR}/tests/support/web/gtest_main.cpp)
