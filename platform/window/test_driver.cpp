#include "platform/window/test_driver.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/window/test_driver_backend.h"

namespace platform::test_driver {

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
