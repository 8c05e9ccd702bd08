#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/application.h"

// The window tests run against the real application object on Qt's offscreen platform.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  platform::TApplication application(argc, argv);
  application.initialize();
  return RUN_ALL_TESTS();
}
