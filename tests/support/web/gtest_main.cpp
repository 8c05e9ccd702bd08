// GoogleTest's main for programs built with emscripten: awaited calls return to the browser's or
// Node's event loop, so main returns early and its value is lost; exit() gives the tests' status.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}
