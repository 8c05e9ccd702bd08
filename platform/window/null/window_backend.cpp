// The window layer over no toolkit at all: each control is a record in memory, text is measured
// by a fixed rule, and the dialogs are answered by whoever drives the window (the test driver).
// Nothing is drawn and no display is needed: the window suite runs on it in a fraction of the
// time a toolkit takes, and a port starts from it.
//
// Implements every call of platform/window/window_backend.h, these by a rule of its own:
//   textSize, checkBoxSize  every character is 6/11 of the pixel size wide, a line 13/11 of it
//                           tall (at the design's 11 pixels, 6 by 13), and a check box's box is
//                           a line's height square, 4 pixels before its caption;
//   faceInstalled           every face is there, drawn by that one rule;
//   lowerCase               the capitals of Latin, Latin-1, Greek and Cyrillic;
//   screenDotsPerInch       96, or what null_window::kDotsPerInchVariable names;
//   showMessageBox, runOpenDialog
//                           answered by null_window::answerDialogsWith's answers; with none, a
//                           box goes to standard error and the dialog is cancelled.
// Left empty: descriptorNeeds (all 0, no toolkit holds descriptors), setApplicationIcon and
// setDesktopEntry (no desktop shows them), stop, processMessages (nothing comes in but what the
// driver does, at once), and runMessageLoop, which returns 0 at once: no one can click.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/mul_div.h"
#include "platform/window/null/null_window.h"

namespace platform::window_backend {
namespace {

std::string program;
std::vector<std::unique_ptr<Native>> controls;
std::vector<Handle> chain;
Handle focusedControl = nullptr;
null_window::DialogAnswers answers;

constexpr int kCheckBoxGap = 4;

int codePoints(const std::string& text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

void forget(Handle control) {
  for (Handle child : control->children) forget(child);
  std::erase(chain, control);
  if (focusedControl == control) focusedControl = nullptr;
  std::erase_if(controls, [control](const auto& owned) { return owned.get() == control; });
}

// The capitals of the alphabets whose small letters lie a fixed distance on: ASCII's, Latin-1's,
// Greek and Cyrillic. All but ASCII's are two bytes in UTF-8, as are their small letters.
constexpr struct {
  char32_t first, last;
  int distance;
} kCapitals[] = {{U'A', U'Z', 32},           {U'\u00C0', U'\u00D6', 32}, {U'\u00D8', U'\u00DE', 32},
                 {U'\u0391', U'\u03A1', 32}, {U'\u03A3', U'\u03AB', 32}, {U'\u0400', U'\u040F', 80},
                 {U'\u0410', U'\u042F', 32}};

char32_t smallLetter(char32_t letter) {
  for (const auto& capitals : kCapitals)
    if (letter >= capitals.first && letter <= capitals.last) return letter + capitals.distance;
  return letter;
}

}  // namespace

DescriptorNeeds descriptorNeeds() { return {}; }

void start(char* programName) { program = programName ? programName : ""; }

void stop() {}

std::string executablePath() { return program; }

std::string lowerCase(const std::string& text) {
  std::string lower;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const bool twoBytes = (lead & 0xE0) == 0xC0 && at + 1 < text.size();
    if (lead >= 0x80 && !twoBytes) {
      lower += text[at];
      continue;
    }
    if (!twoBytes) {
      lower += static_cast<char>(smallLetter(lead));
      continue;
    }
    const char32_t letter = smallLetter(((lead & 0x1Fu) << 6) | (text[++at] & 0x3Fu));
    lower += static_cast<char>(0xC0 | (letter >> 6));
    lower += static_cast<char>(0x80 | (letter & 0x3F));
  }
  return lower;
}

int screenDotsPerInch() {
  const char* asked = std::getenv(null_window::kDotsPerInchVariable);
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 96;
}

bool faceInstalled(const std::string&) { return true; }

std::string systemFace() { return "sans-serif"; }

void setApplicationIcon(const char* const*) {}

void setDesktopEntry(const std::string&) {}

int runMessageLoop() { return 0; }

void processMessages() {}

Handle create(Kind kind, Handle parent, const Appearance& appearance) {
  controls.push_back(std::make_unique<Native>());
  Handle control = controls.back().get();
  control->kind = kind;
  control->parent = parent;
  control->caption = appearance.caption;
  control->font = appearance.font;
  control->left = appearance.left;
  control->top = appearance.top;
  control->width = appearance.width;
  control->height = appearance.height;
  if (parent) parent->children.push_back(control);
  return control;
}

void destroy(Handle window) { forget(window); }

std::string caption(Handle control) { return control->caption; }

void setCaption(Handle control, const std::string& caption) { control->caption = caption; }

void setBounds(Handle control, int left, int top, int width, int height) {
  control->left = left;
  control->top = top;
  control->width = width;
  control->height = height;
}

void placeWindow(Handle window, int left, int top, int width, int height) {
  setBounds(window, left, top, width, height);
}

void onResolutionChange(Handle window, std::function<void(int, int, int)> changed) {
  window->resolutionChanged = std::move(changed);
}

void setFont(Handle control, const Font& font) { control->font = font; }

void setEnabled(Handle control, bool enabled) { control->enabled = enabled; }

bool isEnabled(Handle control) { return control->enabled; }

bool isChecked(Handle control) { return control->checked; }

void setFocusKind(Handle control, Focus focus) { control->focus = focus; }

void setFocus(Handle control) { focusedControl = control; }

void setTabChain(const std::vector<Handle>& tabChain) { chain = tabChain; }

void setAccessibleName(Handle control, const std::string& name) { control->accessibleName = name; }

void setAccessibleDescription(Handle control, const std::string& description) {
  control->accessibleDescription = description;
}

void setAccessibleValueName(Handle control, const std::string& name) { control->valueName = name; }

void onClick(Handle control, std::function<void()> clicked) {
  control->clicked = std::move(clicked);
}

void onArrow(Handle control, std::function<bool(Arrow)> pressed) {
  control->arrowPressed = std::move(pressed);
}

Size checkBoxSize(Handle checkBox) {
  const Size text = textSize(checkBox->font, checkBox->caption);
  return {text.height + kCheckBoxGap + text.width, text.height};
}

Size textSize(const Font& font, const std::string& text) {
  return {codePoints(text) * mulDiv(font.pixelSize, 6, 11), mulDiv(font.pixelSize, 13, 11)};
}

void show(Handle window) { window->shown = true; }

void showMessageBox(const std::string& title, const std::string& text, Icon icon) {
  if (answers.messageBox) return answers.messageBox(title, text, icon == Icon::Stop);
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

OpenDialogResult runOpenDialog(Handle, const std::string& lastName) {
  if (answers.openDialog) return answers.openDialog(lastName);
  return {OpenDialogResult::Outcome::Cancelled, {}};
}

}  // namespace platform::window_backend

namespace platform::null_window {

void answerDialogsWith(DialogAnswers given) { window_backend::answers = std::move(given); }

Handle focused() { return window_backend::focusedControl; }

const std::vector<Handle>& tabChain() { return window_backend::chain; }

}  // namespace platform::null_window
