# Building for the browser with Debian's emscripten: its own toolchain file, as emcmake passes it,
# with the tests run under Node through tests/support/node-run.sh.
set(VELLMARK_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "Where emscripten is installed")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/support/node-run.sh)
include(${VELLMARK_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
