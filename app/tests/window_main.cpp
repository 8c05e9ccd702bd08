// The window suite's entry.

#include <gtest/gtest.h>

#include "platform/window/application.h"
#include "platform/window/test_driver.h"

// The window tests run against the real application object, on the backend's test display.
int main(int argc, char** argv) {
  platform::test_driver::prepareDisplay();
  ::testing::InitGoogleTest(&argc, argv);
  platform::TApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
