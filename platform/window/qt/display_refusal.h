#pragma once

// The one-line refusal when Qt can open no display.

#include <QtGlobal>

namespace platform::window_backend {

// Qt aborts with a core dump, after many lines, where none of the platforms it would try can
// start. Where each of them is X or Wayland and none can be reached, the program says so in one
// line, naming what the environment asked for (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY), and
// exits 1. A display reached must answer within a few seconds; where one does not and a later one
// does (a Wayland socket that is no compositor, and X), Qt is sent to the later one. X, when it is
// the last to try, is left for Qt to reach, watched by ToolkitStartGuard and the answer time.
// Other platforms are Qt's to try, with ToolkitStartGuard standing by.
void refuseWithoutADisplay(const char* programName);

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
