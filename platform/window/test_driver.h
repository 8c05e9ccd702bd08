#pragma once

// Drives the real window as a person does, through whichever backend is built: real controls,
// real key presses, the toolkit's own Open dialog and message boxes. The one window test suite
// is written against this and runs on every backend; each backend's folder holds its driver.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/window/controls.h"
#include "platform/window/form.h"

namespace platform::test_driver {

enum class Key { Tab, ShiftTab, Return, Enter, Space, Escape, Left, Right, Up, Down };

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// A font as the toolkit draws a control with it: the face and the character height in pixels.
struct ShownFont {
  std::string face;
  int pixelHeight = 0;
  bool operator==(const ShownFont&) const = default;
};

// For readable failures.
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.left << "," << r.top << " " << r.width << "x" << r.height;
}
inline std::ostream& operator<<(std::ostream& out, const Size& s) {
  return out << s.width << "x" << s.height;
}
inline std::ostream& operator<<(std::ostream& out, const ShownFont& f) {
  return out << f.face << " " << f.pixelHeight << "px";
}

// A message box as it showed.
struct ShownBox {
  std::string title, text;
  bool icon = false;
  int buttons = 0;
  bool okIsDefaultAndCancel = false;
};

// How a name goes into the Open dialog's name box: put there at once, as a screen reader or a
// paste does, or typed key by key over what the box held.
enum class Entry { Put, Typed };

// Before the application object is made: the toolkit's display for tests, where it has one.
void prepareDisplay();

// Shows the form and waits until it is the active window, with the focus inside it.
void showAndActivate(TForm& form);
// Handles whatever is waiting, as the message loop would.
void settle();
// Whether the window is on the screen.
bool isShown(const TForm& form);

// A mouse click in the middle of the control.
void click(const TControl& control);
// A key pressed and released on whatever has the focus.
void press(Key key);
// Gives the control the keyboard focus, as the toolkit's own focus call does.
void focus(const TControl& control);
// The control of the form that has the keyboard focus; none when no control of it has it.
const TControl* focused(const TForm& form);

// What a screen reader hears of a control, as the toolkit's accessibility interface answers it.
struct HeardText {
  std::string name, value, description;
};
HeardText heardText(const TControl& control);
// Whether that interface gives a text a value apart from its name (MSAA does; Qt's labels have
// their caption as their name, and no value).
bool textsHaveValues();

// Where the toolkit has the control, in its parent's client area.
Rect bounds(const TControl& control);
// The size of a window's client area.
Size clientSize(const TForm& form);
// Asks for another window size, as dragging its border does, and returns once it is handled.
void dragWindowSize(const TForm& form, int width, int height);
ShownFont shownFont(const TControl& control);
// The width of a text and the height of a line in the control's font, as the toolkit measures.
Size textSize(const TControl& control, const std::string& text);
// The same in a face at a character height of its own, whatever any control is drawn with.
Size textSize(const ShownFont& font, const std::string& text);

// The resolution the tests' display has: 96 dots per inch, or the one this program was run
// again at.
int testDotsPerInch();
// Runs this test program again, only the tests the filter names, on a display of the given
// resolution, as the desktop sets it (Qt's font resolution; Windows' LogPixels); returns its
// exit status.
int runAtResolution(int dotsPerInch, const std::string& filter);

// Why the window cannot be told here that it is on a screen of another resolution; none where it
// can (Win32, whose per-monitor windows are sent WM_DPICHANGED).
std::optional<std::string> resolutionChangesCannotBeSent();
// Tells the window, as the system does when it is moved to a monitor of another resolution, and
// returns once it is handled: the frame rectangle on the screen the system suggested.
Rect changeResolution(const TForm& form, int dotsPerInch);
// The window's frame on the screen.
Rect frame(const TForm& form);

// Answers the next Open dialog as soon as it shows: the name entered in its name box and the
// dialog accepted, or the dialog cancelled when there is no name. The name the dialog offered
// when it showed (its name box, in the folder it shows) goes to offered, where given. A test
// still waiting after a few seconds fails, as does a dialog that nothing answers.
void answerOpenDialog(std::optional<std::string> name, Entry entry = Entry::Put,
                      std::string* offered = nullptr);

// Why a name longer than any the system takes cannot be typed into the Open dialog here, to come
// back from it; none where it can (Windows, where the dialog itself reports it).
std::optional<std::string> overlongNamesCannotBeTyped();
// Why a name of more than 259 characters, in folders of names the system takes, cannot come back
// from the Open dialog here; none where it can.
std::optional<std::string> longNamesCannotBeTyped();

// Why the window cannot open a file by the name the tests give it here, to be read back by that
// name; none where it can (every desktop).
std::optional<std::string> namedFilesCannotBeOpened();

// Reads and closes every message box as soon as it shows, for as long as it lives.
class MessageBoxes {
 public:
  MessageBoxes();
  ~MessageBoxes();
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;
  // The boxes shown since the last call, in order.
  std::vector<ShownBox> take();
  // Their texts, one after the other.
  std::string takeTexts();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace platform::test_driver
