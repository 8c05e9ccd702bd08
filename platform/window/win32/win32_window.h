#pragma once

// The Win32 backend's side of the controls, for tests that drive the real windows.

#include <windows.h>

#include "platform/window/controls.h"

namespace platform {

inline HWND windowOf(const TControl& control) { return reinterpret_cast<HWND>(control.handle()); }

}  // namespace platform
