#pragma once

// The Open dialog component.

#include <string>

#include "platform/window/controls.h"

namespace platform {

// The Open dialog: accepts any name, existing or not, and starts from the name chosen last.
class TOpenDialog : public TComponent {
 public:
  TOpenDialog(TControl* owner, std::string name);

  // Runs the dialog modally; true when the user chose a file. A chosen name that the dialog
  // could not give back byte for byte raises EInOutError ("Invalid filename").
  bool execute();
  const std::string& fileName() const { return fileName_; }

 private:
  TControl* owner_;
  std::string fileName_;
};

// Shows a text in a modal message dialog captioned with the application title, with one OK button.
// Lines may be separated by CR LF.
void showMessage(const std::string& text);

}  // namespace platform
