// The window driven on the null backend: a click or a key does at once what a toolkit does with
// it (Tab through the chain, Space and Enter click, a check box ticks itself before its handler),
// and the dialogs are answered as they show, from the answers and the watch the tests give.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/mul_div.h"
#include "platform/window/null/null_window.h"
#include "platform/window/test_driver.h"
#include "platform/window/test_driver_backend.h"

namespace platform::test_driver {
namespace {

namespace wb = window_backend;
using wb::Handle;

Handle handleOf(const TControl& control) { return control.handle(); }

bool takesClicks(Handle control) {
  return control->kind == wb::Kind::Button || control->kind == wb::Kind::CheckBox;
}

// What a toolkit does with a click on an enabled button or check box: the focus goes to it, a
// check box ticks or clears itself, then the handler runs.
void clickOn(Handle control) {
  if (!control->enabled || !takesClicks(control)) return;
  if (control->focus == wb::Focus::TabStop) wb::setFocus(control);
  if (control->kind == wb::Kind::CheckBox) control->checked = !control->checked;
  if (control->clicked) control->clicked();
}

// The next enabled tab stop after the focused control in the chain, or before it, wrapping.
void tabFrom(Handle from, bool back) {
  const auto& chain = null_window::tabChain();
  const auto count = static_cast<long>(chain.size());
  long here = static_cast<long>(std::find(chain.begin(), chain.end(), from) - chain.begin());
  if (here == count) here = back ? 0 : count - 1;
  for (long step = 1; step <= count; ++step) {
    const long at = ((here + (back ? -step : step)) % count + count) % count;
    const Handle next = chain[static_cast<std::size_t>(at)];
    if (next->focus == wb::Focus::TabStop && next->enabled) return wb::setFocus(next);
  }
}

// A dialog's answer that no dialog took when the action that should have shown it ended.
void failOnUnansweredDialog() {
  if (takeOpenAnswer()) ADD_FAILURE() << "no Open dialog was shown";
}

wb::OpenDialogResult answerShownOpenDialog(const std::string& lastName) {
  using Outcome = wb::OpenDialogResult::Outcome;
  const auto given = takeOpenAnswer();
  if (!given) {
    ADD_FAILURE() << "an Open dialog showed that the test did not expect";
    return {Outcome::Cancelled, {}};
  }
  // The name box offers the name chosen last; a name typed over it or put there is the same.
  if (given->offered) *given->offered = lastName;
  if (!given->name) return {Outcome::Cancelled, {}};
  return {Outcome::Chosen, *given->name};
}

void readShownMessageBox(const std::string& title, const std::string& text, bool stopIcon) {
  if (std::vector<ShownBox>* watched = watchedMessageBoxes())
    return watched->push_back({title, text, stopIcon, 1, true});
  ADD_FAILURE() << "a message box showed that the test did not expect: " << text;
}

std::string quoted(const std::string& word) { return '"' + word + '"'; }

void setVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

}  // namespace

void prepareDisplay() {
  null_window::answerDialogsWith({readShownMessageBox, answerShownOpenDialog});
}

void showAndActivate(TForm& form) { form.show(); }

void settle() { failOnUnansweredDialog(); }

bool isShown(const TForm& form) { return handleOf(form)->shown; }

void click(const TControl& control) {
  clickOn(handleOf(control));
  failOnUnansweredDialog();
}

void press(Key key) {
  const Handle target = null_window::focused();
  if (!target) {
    ADD_FAILURE() << "nothing has the focus";
    return;
  }
  switch (key) {
    case Key::Tab:
    case Key::ShiftTab:
      tabFrom(target, key == Key::ShiftTab);
      break;
    case Key::Return:
    case Key::Enter:
      if (target->kind == wb::Kind::Button) clickOn(target);
      break;
    case Key::Space:
      clickOn(target);
      break;
    case Key::Escape:
      break;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      if (target->arrowPressed)
        target->arrowPressed(key == Key::Right || key == Key::Down ? wb::Arrow::Forward
                                                                   : wb::Arrow::Back);
      break;
  }
  failOnUnansweredDialog();
}

void focus(const TControl& control) { wb::setFocus(handleOf(control)); }

wb::Handle focusedHandle() { return null_window::focused(); }

// What the backend was told to have heard: the name given, else the value's name, else the
// caption; a value display's caption as its value.
HeardText heardText(const TControl& control) {
  const Handle c = handleOf(control);
  const std::string name = !c->accessibleName.empty() ? c->accessibleName
                           : !c->valueName.empty()    ? c->valueName
                                                      : c->caption;
  return {name, c->valueName.empty() ? "" : c->caption, c->accessibleDescription};
}

bool textsHaveValues() { return true; }

Rect bounds(const TControl& control) {
  const Handle c = handleOf(control);
  return {c->left, c->top, c->width, c->height};
}

Size clientSize(const TForm& form) { return {handleOf(form)->width, handleOf(form)->height}; }

// The window's client area is fixed at its size: a drag changes nothing.
void dragWindowSize(const TForm&, int, int) {}

ShownFont shownFont(const TControl& control) {
  const wb::Font& font = handleOf(control)->font;
  return {font.face, font.pixelSize};
}

Size textSize(const TControl& control, const std::string& text) {
  return textSize(shownFont(control), text);
}

Size textSize(const ShownFont& font, const std::string& text) {
  const wb::Size size = wb::textSize({font.face, font.pixelHeight}, text);
  return {size.width, size.height};
}

// The test program again, its null screen at that resolution.
int runAtResolution(int dotsPerInch, const std::string& filter) {
  setVariable(null_window::kDotsPerInchVariable, std::to_string(dotsPerInch));
  setVariable(kResolutionVariable, std::to_string(dotsPerInch));
  const int status =
      std::system((quoted(wb::executablePath()) + " --gtest_filter=" + filter).c_str());
  setVariable(null_window::kDotsPerInchVariable, "");
  setVariable(kResolutionVariable, "");
  return status == 0 ? 0 : 1;
}

std::optional<std::string> resolutionChangesCannotBeSent() { return std::nullopt; }

// As a system moving the window to such a screen: the frame keeps its place, its size in
// proportion.
Rect changeResolution(const TForm& form, int dotsPerInch) {
  const Handle window = handleOf(form);
  const Rect suggested{window->left, window->top,
                       mulDiv(window->width, dotsPerInch, form.dotsPerInch()),
                       mulDiv(window->height, dotsPerInch, form.dotsPerInch())};
  if (window->resolutionChanged)
    window->resolutionChanged(dotsPerInch, suggested.left, suggested.top);
  return suggested;
}

// No frame is drawn around the client area.
Rect frame(const TForm& form) { return bounds(form); }

std::optional<std::string> namedFilesCannotBeOpened() { return std::nullopt; }

// A toolkit's dialog refuses a name longer than the system takes, and keeps the one chosen before;
// this one hands back whatever it is given.
std::optional<std::string> overlongNamesCannotBeTyped() {
  return "the null Open dialog hands back any name, where a toolkit's refuses one longer than the "
         "system takes";
}

std::optional<std::string> longNamesCannotBeTyped() { return std::nullopt; }

// Dialogs are answered as they show, on the test's own stack: nothing to start.
void startWatching() {}

}  // namespace platform::test_driver
