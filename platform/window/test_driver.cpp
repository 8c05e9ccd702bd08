// The toolkit-free part of the test driver: the answers waiting for the Open dialog, the watch
// of the message boxes, and finding the focused control among the form's.

#include "platform/window/test_driver.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/test_driver_backend.h"

namespace platform::test_driver {
namespace {

std::deque<OpenAnswer> answers;
std::vector<ShownBox>* watchedBoxes = nullptr;

// From now on every message box is read into shown and closed as soon as it shows; none stops.
void watchMessageBoxes(std::vector<ShownBox>* shown) {
  watchedBoxes = shown;
  if (shown) startWatching();
}

}  // namespace

void answerOpenDialog(std::optional<std::string> name, Entry entry, std::string* offered) {
  answers.push_back({std::move(name), entry, offered, std::chrono::steady_clock::now()});
  startWatching();
}

std::optional<OpenAnswer> takeOpenAnswer() {
  if (answers.empty()) return std::nullopt;
  OpenAnswer given = std::move(answers.front());
  answers.pop_front();
  return given;
}

std::vector<ShownBox>* watchedMessageBoxes() { return watchedBoxes; }

bool dropOverdueOpenAnswer() {
  if (answers.empty() || std::chrono::steady_clock::now() - answers.front().asked <= kPatience)
    return false;
  answers.pop_front();
  return true;
}

bool somethingToWatch() { return !answers.empty() || watchedBoxes; }

struct MessageBoxes::Watch {
  std::vector<ShownBox> shown;
};

MessageBoxes::MessageBoxes() : watch_(std::make_unique<Watch>()) {
  watchMessageBoxes(&watch_->shown);
}

MessageBoxes::~MessageBoxes() { watchMessageBoxes(nullptr); }

const TControl* focused(const TForm& form) {
  const window_backend::Handle focus = focusedHandle();
  const std::function<const TControl*(const TControl&)> find =
      [&](const TControl& parent) -> const TControl* {
    for (const TControl* child : parent.children()) {
      if (child->handle() == focus) return child;
      if (const TControl* inside = find(*child)) return inside;
    }
    return nullptr;
  };
  return focus ? find(form) : nullptr;
}

int testDotsPerInch() {
  const char* asked = std::getenv(kResolutionVariable);
  return asked && *asked ? std::atoi(asked) : 96;
}

std::vector<ShownBox> MessageBoxes::take() { return std::exchange(watch_->shown, {}); }

std::string MessageBoxes::takeTexts() {
  std::string texts;
  for (const ShownBox& box : take()) texts += box.text;
  return texts;
}

}  // namespace platform::test_driver
