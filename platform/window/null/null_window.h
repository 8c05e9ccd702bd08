#pragma once

// The null backend's controls as it keeps them, in memory and nowhere else, and the dialogs it
// hands to whoever answers them: for the backend itself and its test driver.

#include <functional>
#include <string>
#include <vector>

#include "platform/window/window_backend.h"

namespace platform::window_backend {

struct Native {
  Kind kind = Kind::Window;
  Native* parent = nullptr;
  std::vector<Native*> children;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  Font font;
  bool enabled = true, checked = false, shown = false;
  Focus focus = Focus::None;
  std::string accessibleName, accessibleDescription, valueName;
  std::function<void()> clicked;
  std::function<bool(Arrow)> arrowPressed;
  std::function<void(int dotsPerInch, int left, int top)> resolutionChanged;
};

}  // namespace platform::window_backend

namespace platform::null_window {

using window_backend::Handle;

// Whoever answers the dialogs as they show: the test driver. With none, a message box goes to
// standard error and the Open dialog is cancelled: nothing else could answer them.
struct DialogAnswers {
  std::function<void(const std::string& title, const std::string& text, bool stopIcon)> messageBox;
  std::function<window_backend::OpenDialogResult(const std::string& lastName)> openDialog;
};
void answerDialogsWith(DialogAnswers answers);

// The control with the keyboard focus, and the order Tab goes through.
Handle focused();
const std::vector<Handle>& tabChain();

// The screen's resolution: 96 dots per inch, unless the environment variable names another.
inline constexpr char kDotsPerInchVariable[] = "VELLMARK_NULL_DOTS_PER_INCH";

}  // namespace platform::null_window
