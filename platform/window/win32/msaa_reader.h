#pragma once

// What a screen reader hears of a control through MSAA, read as one reads it from another
// program: the control's object from its window, then its texts. For the test driver and the
// end-to-end test of the real program.

#include <windows.h>

#include <string>

namespace platform::win32 {

struct MsaaTexts {
  std::wstring name, value, description;
  bool operator==(const MsaaTexts&) const = default;
};

// The texts of the control's object; S_OK, or why no object was given (the texts then empty).
// COM is the caller's to start.
HRESULT readMsaaTexts(HWND control, MsaaTexts& texts);

}  // namespace platform::win32
