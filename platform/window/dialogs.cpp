// The Open dialog over the backend, refused when too few descriptors are free for it.

#include "platform/window/dialogs.h"

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/descriptor_reserve.h"
#include "platform/window/application.h"

namespace platform {

TOpenDialog::TOpenDialog(TControl* owner, std::string name)
    : TComponent(std::move(name)), owner_(owner) {}

bool TOpenDialog::execute() {
  using Outcome = window_backend::OpenDialogResult::Outcome;
  // Without descriptors for its folder list and its watchers the dialog would not show at all.
  if (!DescriptorReserve(window_backend::descriptorNeeds().forTheDialog).complete())
    throw EInOutError(kTooManyOpenFiles);
  const auto result = window_backend::runOpenDialog(owner_ ? owner_->handle() : nullptr, fileName_);
  // Opening what the dialog showed would open another file: nothing is opened.
  if (result.outcome == Outcome::Unrepresentable) throw EInOutError(kInvalidFilename);
  if (result.outcome == Outcome::Cancelled) return false;
  fileName_ = result.name;
  return true;
}

void showMessage(const std::string& text) {
  window_backend::showMessageBox(TApplication::instance().title(), text,
                                 window_backend::Icon::None);
}

}  // namespace platform
