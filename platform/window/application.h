#pragma once

// The application object and its title.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/descriptor_reserve.h"
#include "platform/window/form.h"

namespace platform {

// The application object: owns the toolkit, the forms and the message loop, and reports every
// exception that escapes an event handler in the error box.
class TApplication {
 public:
  // Only the program's name is taken from the arguments.
  TApplication(int argc, char** argv);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  static TApplication& instance();

  // Creates a form; the first one created becomes the main window.
  template <class Form>
  void createForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    adoptForm(std::move(form));
  }

  // The program's icon, as XPM data.
  void setIcon(const char* const* xpm);
  // The desktop entry that launches the program, by its id, so that a shell ties the window to
  // its launcher.
  void setDesktopEntry(const std::string& id);

  // Shows the main window and runs the message loop until it closes; returns the exit status.
  int run();

  // The executable's name up to its first full stop, all but the first character in lower case.
  const std::string& title() const { return title_; }

  void handleException(const std::exception& error);

 private:
  void adoptForm(std::unique_ptr<TForm> form);

  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  std::string title_;  // set by starting the toolkit, which comes before the reserve
  DescriptorReserve reserve_;
};

// The title rule applied to an executable's path.
std::string applicationTitleFor(const std::string& executablePath);

// Runs an event handler; anything it raises goes to the application's error box.
void runGuarded(const TNotifyEvent& handler, TObject* sender);

}  // namespace platform
