#pragma once

// What each backend's driver gives the toolkit-free part of the driver.

#include <vector>

#include "platform/window/test_driver.h"
#include "platform/window/window_backend.h"

namespace platform::test_driver {

// From now on every message box is read into shown and closed as soon as it shows; none stops.
void watchMessageBoxes(std::vector<ShownBox>* shown);

// The toolkit's control that has the keyboard focus; none when none has it.
window_backend::Handle focusedHandle();

// Tells a test program run again at a resolution which one it is.
inline constexpr char kResolutionVariable[] = "VELLMARK_TEST_DPI";

}  // namespace platform::test_driver
