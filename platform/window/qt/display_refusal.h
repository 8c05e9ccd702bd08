#pragma once

#include <QtGlobal>

namespace platform::window_backend {

// Says in one line that no display could be opened, naming what the environment asked for
// (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY), and exits 1.
[[noreturn]] void refuseForNoDisplay(const char* programName);

// While it lives, the toolkit starts: Qt's messages are held back, and where Qt finds no platform
// it can start on (a WAYLAND_DISPLAY that leads nowhere, a QT_QPA_PLATFORM that names none), it
// would print them all and abort; the program refuses in one line instead. Once the toolkit has
// started, the messages held go on as Qt would have printed them.
class ToolkitStartGuard {
 public:
  explicit ToolkitStartGuard(const char* programName);
  ~ToolkitStartGuard();
  ToolkitStartGuard(const ToolkitStartGuard&) = delete;
  ToolkitStartGuard& operator=(const ToolkitStartGuard&) = delete;

 private:
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace platform::window_backend
