// The window suite's fixture: a fresh main window shown for each test, and what the tests read of
// it.

#include "app/tests/window_fixture.h"

// Gives each test a window of its own. The fixture's unique_ptr owns the form and the global Form1
// only points at it, so the two are set together before the window shows and cleared together
// before the last messages are handled.
void Window::SetUp() {
  form = std::make_unique<TForm1>();
  Form1 = form.get();
  driver::showAndActivate(*form);
}

void WindowWithFiles::SetUp() {
  // GTEST_SKIP returns at once, so no form is made; TearDown still runs and resets an empty
  // pointer.
  if (const auto reason = driver::namedFilesCannotBeOpened()) GTEST_SKIP() << *reason;
  Window::SetUp();
}

void Window::TearDown() {
  form.reset();
  Form1 = nullptr;
  driver::settle();
}

std::string Window::focusedName() const {
  const platform::TControl* focused = driver::focused(*form);
  return focused ? focused->name() : "(none)";
}

Times Window::times() const {
  return {form->StaticText1->caption(), form->StaticText2->caption(), form->StaticText3->caption(),
          form->StaticText4->caption(), form->StaticText5->caption(), form->StaticText6->caption()};
}

void Window::showTimes(const Times& shown) {
  auto text = shown.begin();
  for (auto* display : {form->StaticText1, form->StaticText2, form->StaticText3, form->StaticText4,
                        form->StaticText5, form->StaticText6})
    display->setCaption(*text++);
}

void Window::openThroughDialog(const std::optional<std::string>& name, driver::Entry entry) {
  // The answer has to be waiting before the click opens the dialog.
  driver::answerOpenDialog(name, entry);
  click(form->Button1);
}
