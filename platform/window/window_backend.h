#pragma once

// The toolkit's side of the window layer, one backend per toolkit, chosen when building. Each
// call creates or drives one real control, or runs one of the toolkit's own dialogs; every
// rule of the layout, the keyboard and the error box lies above, in the layer's core.

#include <functional>
#include <string>
#include <vector>

namespace platform::window_backend {

struct Native;  // a control of the toolkit
using Handle = Native*;

enum class Kind { Window, GroupBox, Label, Button, CheckBox };
// How a control takes the focus: never, only from the arrow keys or a click, or also from Tab.
enum class Focus { None, ArrowsOnly, TabStop };
enum class Arrow { Forward, Back };  // Right and Down, Left and Up
enum class Icon { None, Stop };

struct Font {
  std::string face;
  int pixelSize = 0;
};

struct Size {
  int width = 0, height = 0;
};

// The file descriptors the toolkit needs free, measured on it (its own Open dialog, a screen
// reader's connection, the display server's) with room to spare: to start at all; whenever the
// Open dialog is about to show; and left free by every file the program opens, for the toolkit's
// pipes and the descriptors its display server passes it. The layer refuses to start, refuses the
// dialog with "Too many open files." and keeps files off the last ones by these. All 0 where the
// system puts no limit on them that a program meets. Asked before start.
struct DescriptorNeeds {
  int toStart = 0, forTheDialog = 0, alwaysFree = 0;
};
DescriptorNeeds descriptorNeeds();

// The toolkit's application, made once before anything else; only the program's name is given.
// Where the toolkit can reach no display, the program says so in one line on standard error,
// naming what it looked for, and exits 1 before any window: never the toolkit's own abort or
// pages of its messages (Qt's is qt/display_refusal.h).
void start(char* programName);
void stop();
std::string executablePath();
// Lower case of UTF-8 text, by the toolkit's own rules.
std::string lowerCase(const std::string& text);
int screenDotsPerInch();
bool faceInstalled(const std::string& face);
std::string systemFace();
// The window's icon as the XPM lines of app/vellmark_icon.xpm (16 x 16). A toolkit that reads no
// XPM takes the same picture from where the build put it for that system, as Win32 takes it
// from the program's icon resource made from the XPM, and leaves this call empty.
void setApplicationIcon(const char* const* xpm);
void setDesktopEntry(const std::string& id);
// Runs until the main window closes; returns the exit status.
int runMessageLoop();
// Handles every message that is waiting, as the message loop would, and returns.
void processMessages();

// What a control is made with: its caption, font and place, so that it is made once as it will
// show, not made empty and then changed (each change can be a round trip to the window system).
struct Appearance {
  std::string caption;
  Font font;
  int left = 0, top = 0, width = 0, height = 0;
};

// A control inside a parent (a window has none, and is made with an empty appearance). Windows
// are destroyed with everything in them; a control lives as long as its window.
Handle create(Kind kind, Handle parent, const Appearance& appearance);
void destroy(Handle window);
std::string caption(Handle control);
void setCaption(Handle control, const std::string& caption);
void setBounds(Handle control, int left, int top, int width, int height);
// A window placed on the screen, its client area fixed at a size.
void placeWindow(Handle window, int left, int top, int width, int height);
// The window was moved to a screen of another resolution: the handler takes the new dots per
// inch and the place the system gives the window's frame there. Only where the toolkit leaves
// that to the program (Win32); Qt scales such a window itself.
void onResolutionChange(Handle window, std::function<void(int dotsPerInch, int left, int top)>);
void setFont(Handle control, const Font& font);
void setEnabled(Handle control, bool enabled);
bool isEnabled(Handle control);
bool isChecked(Handle control);
void setFocusKind(Handle control, Focus focus);
void setFocus(Handle control);
// Tab and Shift+Tab go through these controls in this order.
void setTabChain(const std::vector<Handle>& chain);
void setAccessibleName(Handle control, const std::string& name);
void setAccessibleDescription(Handle control, const std::string& description);
// Where screen readers tell a value from a name, the name of a control whose caption is a value.
void setAccessibleValueName(Handle control, const std::string& name);
// A click by mouse or keyboard (Space, or Enter on a button).
void onClick(Handle control, std::function<void()> clicked);
// An arrow key pressed on the control; the handler says whether it took it.
void onArrow(Handle control, std::function<bool(Arrow)> pressed);
// The size the toolkit's own check box needs for its box and caption.
Size checkBoxSize(Handle checkBox);
// The width of a text and the height of a line in a font.
Size textSize(const Font& font, const std::string& text);
void show(Handle window);

// The toolkit's modal message box: a title, a text, an icon and one OK button.
void showMessageBox(const std::string& title, const std::string& text, Icon icon);
// What the Open dialog gave back: a chosen name; nothing, when cancelled; or a name the toolkit
// could not give back byte for byte, which names some other file, or none.
struct OpenDialogResult {
  enum class Outcome { Chosen, Cancelled, Unrepresentable };
  Outcome outcome = Outcome::Cancelled;
  std::string name;  // the chosen name
};

// The toolkit's Open dialog, starting from the name chosen last.
OpenDialogResult runOpenDialog(Handle owner, const std::string& lastName);

}  // namespace platform::window_backend
