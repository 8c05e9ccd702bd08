#include "platform/window/dialogs.h"

#include "platform/window/application.h"

namespace platform {

TOpenDialog::TOpenDialog(TControl* owner, std::string name)
    : TComponent(std::move(name)), owner_(owner) {}

bool TOpenDialog::execute() {
  const auto chosen = window_backend::runOpenDialog(owner_ ? owner_->handle() : nullptr, fileName_);
  if (!chosen) return false;
  fileName_ = *chosen;
  return true;
}

void showMessage(const std::string& text) {
  window_backend::showMessageBox(TApplication::instance().title(), text,
                                 window_backend::Icon::None);
}

}  // namespace platform
