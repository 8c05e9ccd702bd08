#pragma once

// What a screen reader hears of a control through MSAA: a name, a description and a value of the
// window layer's own, over the system's standard accessible object, which has every other answer.

#include <windows.h>

#include <string>

namespace platform::window_backend::msaa {

struct Texts {
  std::wstring name;         // in place of the caption; none keeps the caption
  std::wstring description;  // none keeps the system's
  bool captionIsValue = false;
};

// The control's texts, to change: the control answers screen readers with them from now on,
// as long as it lives.
Texts& texts(HWND control);

// Ends what answering screen readers set up in the program.
void stop();

}  // namespace platform::window_backend::msaa
