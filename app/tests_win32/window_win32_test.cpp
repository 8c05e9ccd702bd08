// The main window on its home platform: real Windows controls, real keyboard input through
// SendInput, the system's Open dialog and message boxes, real files.

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>

#include "app/unit1.h"
#include "platform/application.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_window.h"
#include "platform/window_backend.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using platform::windowOf;
using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::timesAt;
using Times = std::array<std::string, 6>;

// Offsets in the ROM file of the six level times, one byte each: kU with the check box clear, kE
// with it checked. The table at kU takes bytes 9022 to 9027, so a file of 9025 bytes holds only
// its first three times.
constexpr std::size_t kU = 9022, kE = 8993;

// Handles waiting messages five times with 10 ms between, about 50 ms in all, because real key
// presses and posted commands reach the queue a little after the call that caused them.
void pump() {
  for (int i = 0; i < 5; ++i) {
    platform::window_backend::processMessages();
    Sleep(10);
  }
}

// Reads at most 511 characters, the last place being the terminator; longer text is cut. A text
// that cannot be converted gives "?".
std::string textOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return platform::win32::narrow(text).value_or("?");
}

std::string classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return platform::win32::narrow(name).value_or("?");
}

// A control's rectangle in its parent's client coordinates.
RECT placeOf(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  // The RECT is passed as its two corner points, hence the count of 2, and the null source window
  // means screen coordinates.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

// Keys pressed for real, as a person presses them.
void press(WORD key, bool shift = false) {
  std::vector<INPUT> keys;
  const auto add = [&](WORD code, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    keys.push_back(input);
  };
  // Shift goes down before the key and up after it: press(VK_TAB, true) sends Shift down, Tab
  // down, Tab up, Shift up. One SendInput call carries them all, so no other input comes between.
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  pump();
}

// Acts on the system's dialogs (an Open dialog, a message box) in the order they show, each as
// soon as it shows, from inside its own modal loop.
std::deque<std::function<void(HWND)>> pendingActs;
// Dialogs that have had their act. One can still be visible at the next tick, since it is closed
// by a posted message, and must not use up the act meant for the dialog after it.
std::set<HWND> handledDialogs;

// Timer procedure, called by whichever message loop is running. While a test waits inside a click,
// that is the dialog's own loop, which is how the dialog gets answered. Each tick serves at most
// one dialog.
void CALLBACK lookForDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        // "#32770" is the system's window class for dialogs, message boxes included.
        if (IsWindowVisible(window) && classOf(window) == "#32770" &&
            !handledDialogs.count(window)) {
          *reinterpret_cast<HWND*>(found) = window;
          // FALSE ends the enumeration, so the first match is the one kept.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&dialog));
  // With no new dialog showing, the timer keeps running and the next tick looks again.
  if (!dialog || pendingActs.empty()) return;
  // The dialog is marked and its act taken off the queue before the act runs, so that a tick
  // arriving meanwhile finds neither of them again.
  handledDialogs.insert(dialog);
  const auto act = std::move(pendingActs.front());
  pendingActs.pop_front();
  // The timer stops with the last act; onNextDialog starts a new one when the queue fills again.
  if (pendingActs.empty()) KillTimer(nullptr, timer);
  act(dialog);
}

// Queues an act for a dialog that is yet to show, so call it before the click that opens the
// dialog. Only the first act in an empty queue starts the 50 ms timer; later ones share it. As the
// timer belongs to no window, the system picks its id, and lookForDialog receives that id to stop
// it.
void onNextDialog(std::function<void(HWND)> act) {
  pendingActs.push_back(std::move(act));
  if (pendingActs.size() == 1) SetTimer(nullptr, 0, 50, lookForDialog);
}

// A message box as it showed: caption, text, whether it had an icon, its buttons.
struct Box {
  std::string title, text;
  bool icon = false;
  int buttons = 0;
};

// Fills the Box from the message box's direct children, then asks it to close as if OK had been
// pressed.
void readAndClose(HWND box, Box& seen) {
  seen.title = textOf(box);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const std::string kind = classOf(child);
    if (kind == "Button" && IsWindowVisible(child)) ++seen.buttons;
    // The static control types are numbers within the style, not separate bits, so the type is
    // masked out and compared whole. The control must also hold an image to count as an icon.
    if (kind == "Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0)
      seen.icon = true;
    // The message text is the child whose control id is 0xFFFF.
    if (GetDlgCtrlID(child) == 0xFFFF) seen.text = textOf(child);
  }
  // Posted rather than sent, so that this function and the timer procedure return before the box
  // goes away.
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// Shows a new form for each test and drives it through its real window handles. A click that opens
// a dialog blocks until the dialog closes, so the helpers queue the dialog's answer first and
// click afterwards.
class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    // SendInput delivers keys to the foreground window, so the keyboard test depends on this. The
    // wait that follows gives up after 200 pumps, about ten seconds, and the test then runs
    // anyway.
    SetForegroundWindow(windowOf(*form));
    // The window manager activates the window a moment later.
    for (int i = 0; i < 200 && GetActiveWindow() != windowOf(*form); ++i) pump();
    pump();
  }
  void TearDown() override {
    form.reset();
    Form1 = nullptr;
    pump();
  }

  void click(const platform::TControl* control) {
    // Sent, not posted: the call returns once the button's handler has finished, including any
    // modal dialog it opened.
    SendMessageW(windowOf(*control), BM_CLICK, 0, 0);
    pump();
  }
  Times times() const {
    return {form->StaticText1->caption(), form->StaticText2->caption(),
            form->StaticText3->caption(), form->StaticText4->caption(),
            form->StaticText5->caption(), form->StaticText6->caption()};
  }
  // Looks only among the children of GroupBox1; focus anywhere else gives "?".
  std::string focused() const {
    for (const platform::TControl* control : form->GroupBox1->children())
      if (GetFocus() == windowOf(*control)) return control->name();
    return "?";
  }
  // Puts the name into the next Open dialog's name box and accepts it; an empty name cancels.
  static void answerOpenDialog(const std::string& name) {
    // The name is captured by value because the act runs after this function has returned.
    onNextDialog([name](HWND dialog) {
      if (name.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      // The name box: the combo box's edit in the Explorer dialog, a plain edit in the old one.
      HWND nameBox = GetDlgItem(dialog, 0x47C);           // cmb13
      if (!nameBox) nameBox = GetDlgItem(dialog, 0x480);  // edt1
      SetWindowTextW(nameBox, platform::win32::wide(name).value().c_str());
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
  }
  void openThroughDialog(const std::string& name) {
    answerOpenDialog(name);
    click(form->Button1);
  }
  // Clicks a button and reads the message box that shows next.
  Box boxAfter(const platform::TControl* button) {
    // The act fills this variable by reference while click is still waiting inside the message
    // box, so it is complete by the time it is returned.
    Box seen;
    onNextDialog([&seen](HWND box) { readAndClose(box, seen); });
    click(button);
    return seen;
  }

  std::unique_ptr<TForm1> form;
  TempFolder folder;
};

TEST_F(Win32Window, EveryControlAtItsDesignedPlaceWithItsCaption) {
  // A width or height of -1 is not checked.
  const struct {
    const platform::TControl* control;
    int left, top, width, height;
    const char* caption;
    const char* kind;
  } design[] = {
      {form->GroupBox1, 0, 0, 361, 257, "Time (sec)", "Button"},
      {form->Button13, 152, 24, 33, 25, "<", "Button"},
      {form->Button24, 264, 144, 33, 25, ">", "Button"},
      {form->Button1, 32, 216, 89, 25, "Open ROM...", "Button"},
      {form->Button2, 128, 216, 89, 25, "Save ROM", "Button"},
      {form->Button3, 224, 216, 89, 25, "About...", "Button"},
      {form->Label13, 40, 24, -1, -1, "Level 1", "Static"},
      {form->StaticText1, 208, 24, -1, -1, "5", "Static"},
      {form->Label1, 184, 185, -1, -1, "Marble Madness (U)", "Static"},
      {form->CheckBox1, 40, 184, -1, 17, "ROM U/ ROM E", "Button"},
  };
  HWND window = windowOf(*form);
  RECT client{};
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 361);
  EXPECT_EQ(client.bottom, 257);
  EXPECT_EQ(textOf(window), "Vellmark");
  for (const auto& d : design) {
    SCOPED_TRACE(d.control->name());
    const RECT box = placeOf(windowOf(*d.control));
    EXPECT_EQ(box.left, d.left);
    EXPECT_EQ(box.top, d.top);
    if (d.width >= 0) {
      EXPECT_EQ(box.right - box.left, d.width);
    }
    if (d.height >= 0) {
      EXPECT_EQ(box.bottom - box.top, d.height);
    }
    EXPECT_EQ(textOf(windowOf(*d.control)), d.caption);
    EXPECT_EQ(classOf(windowOf(*d.control)), d.kind);
  }
  // The program's one icon, in the title bar and on the taskbar button: 16 x 16.
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
  ICONINFO parts{};
  BITMAP picture{};
  ASSERT_TRUE(icon && GetIconInfo(icon, &parts));
  GetObjectW(parts.hbmColor, sizeof picture, &picture);
  EXPECT_EQ(picture.bmWidth, 16);
  EXPECT_EQ(picture.bmHeight, 16);
  // GetIconInfo hands out new bitmaps that the caller must delete; the icon itself belongs to the
  // window class and stays.
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  // Fixed size, with a sizing border and both boxes.
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
  RECT before{}, after{};
  GetWindowRect(window, &before);
  // The sizing border alone would allow this, so the window itself has to refuse 600 x 500.
  // SWP_NOMOVE makes the two zeros before the size count for nothing.
  SetWindowPos(window, nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(window, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

TEST_F(Win32Window, FontsAreTheWindowFontAndTheLargeFont) {
  const auto heightOf = [](const platform::TControl* control) {
    LOGFONTW font{};
    // A negative lfHeight is the height of the characters in pixels, a positive one that of the
    // whole cell, so the sign matters in the values below.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(windowOf(*control), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    return font.lfHeight;
  };
  EXPECT_EQ(heightOf(form->Button13), -11);
  EXPECT_EQ(heightOf(form->Label1), -11);
  EXPECT_EQ(heightOf(form->Label13), -19);
  EXPECT_EQ(heightOf(form->StaticText6), -19);
}

TEST_F(Win32Window, StartsAsDesigned) {
  EXPECT_EQ(times(), (Times{"5", "5", "5", "5", "5", "5"}));
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_FALSE(form->Button2->enabled());
  EXPECT_EQ(focused(), "Button13");
}

// Each step starts from the focus and the Level 1 time that the step before left, so a key press
// added or removed here shifts everything after it.
TEST_F(Win32Window, KeyboardFollowsTheWindowsRules) {
  press(VK_RETURN);  // Button13: Level 1 stays at 5
  EXPECT_EQ(form->StaticText1->caption(), "5");
  press(VK_TAB);
  EXPECT_EQ(focused(), "Button14");
  press(VK_SPACE);
  EXPECT_EQ(form->StaticText1->caption(), "10");
  press(VK_RETURN);
  EXPECT_EQ(form->StaticText1->caption(), "15");
  press(VK_TAB, true);
  press(VK_TAB, true);  // Save ROM is disabled: from Button13 back to the check box
  EXPECT_EQ(focused(), "CheckBox1");
  press(VK_SPACE);
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
  press(VK_RETURN);  // nothing on the check box
  press(VK_ESCAPE);  // no cancel button
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->StaticText1->caption(), "15");
  press(VK_TAB, true);
  EXPECT_EQ(focused(), "Button3");
  // The arrows stop on the value displays, in tab order, and wrap.
  SetFocus(windowOf(*form->Button24));
  pump();
  press(VK_RIGHT);
  EXPECT_EQ(focused(), "StaticText1");
  // From StaticText1 the first step back reaches Button24 and the second Button23; the two steps
  // down then retrace them.
  press(VK_LEFT);
  press(VK_LEFT);
  EXPECT_EQ(focused(), "Button23");
  press(VK_DOWN);
  press(VK_DOWN);
  EXPECT_EQ(focused(), "StaticText1");
  press(VK_RETURN);  // nothing on a value display
  EXPECT_EQ(form->StaticText1->caption(), "15");
  SetFocus(windowOf(*form->Button13));
  pump();
  press(VK_UP);  // wraps to the check box
  EXPECT_EQ(focused(), "CheckBox1");
}

TEST_F(Win32Window, StepButtonsAndTheRegionSwitch) {
  // Set directly to 200, above what the buttons reach: one step down gives 195, and the raises
  // that follow leave it there. Level 6 shows the other end, where lowering 5 leaves 5.
  form->StaticText4->setCaption("200");
  click(form->Button19);
  click(form->Button20);
  EXPECT_EQ(form->StaticText4->caption(), "195");
  click(form->Button20);
  EXPECT_EQ(form->StaticText4->caption(), "195");
  click(form->Button23);
  EXPECT_EQ(form->StaticText6->caption(), "5");
  // A three-digit number is shown whole.
  RECT box = placeOf(windowOf(*form->StaticText4));
  EXPECT_GT(box.right - box.left, 30);
  click(form->CheckBox1);
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
  click(form->CheckBox1);
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_FALSE(form->CheckBox1->checked());
}

TEST_F(Win32Window, OpenAndSaveThroughTheRealDialog) {
  const Bytes original = randomBytes(16 * 1024, 4);
  const auto path = folder.write("rom.nes", original);
  openThroughDialog(path);
  EXPECT_EQ(times(), timesAt(original, kU));
  EXPECT_TRUE(form->Button2->enabled());
  for (auto* display : {form->StaticText1, form->StaticText2, form->StaticText3, form->StaticText4,
                        form->StaticText5, form->StaticText6})
    display->setCaption("50");
  // Raises Level 1 from 50 to 55, which makes the first byte saved differ from the other five. The
  // check box then moves the save from the table at kU to the one at kE.
  click(form->Button14);
  click(form->CheckBox1);
  click(form->Button2);
  // Apart from the six bytes at kE the file must come back unchanged, the table at kU included.
  Bytes expected = original;
  const std::uint8_t table[] = {55, 50, 50, 50, 50, 50};
  std::copy(std::begin(table), std::end(table), expected.begin() + kE);
  EXPECT_EQ(readAll(path), expected);

  // Cancelling changes nothing; the name chosen last stays.
  form->StaticText1->setCaption("42");
  // An empty name cancels the dialog. The 42 set just before would be overwritten if the file were
  // read again.
  openThroughDialog("");
  EXPECT_EQ(form->StaticText1->caption(), "42");
  EXPECT_EQ(form->OpenDialog1->fileName(), path);
}

TEST_F(Win32Window, EachFailureShowsItsRowInTheErrorBox) {
  const std::string title = platform::TApplication::instance().title();
  // Building this table also writes the files, so the attribute and the exclusive handle are
  // applied after it. The short file comes last because its times are checked after the loop.
  const struct {
    const char* what;
    std::string name;
    const char* text;
  } cases[] = {
      {"missing file", folder.file("missing.nes"), "File not found."},
      {"missing folder", folder.file("none\\rom.nes"), "Invalid filename."},
      {"read-only file", folder.write("readonly.nes", Bytes(16 * 1024, 1)), "File access denied."},
      {"file held unshared by another program", folder.write("held.nes", Bytes(16 * 1024, 2)),
       "I/O error 32."},
      {"short file", folder.write("short.nes", Bytes(9025, 7)), "Read beyond end of file."},
  };
  // The tests run as an unprivileged user, so the read-only attribute holds.
  SetFileAttributesW(platform::win32::wide(folder.file("readonly.nes")).value().c_str(),
                     FILE_ATTRIBUTE_READONLY);
  // A share mode of 0 keeps every other open out while the handle lives, so it is closed only
  // after the loop. Windows reports such a refusal as error 32, the number in the expected text.
  const HANDLE held =
      CreateFileW(platform::win32::wide(folder.file("held.nes")).value().c_str(),
                  GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two acts are queued for one click: this one answers the Open dialog, and the one boxAfter
    // adds reads the message box that follows.
    answerOpenDialog(c.name);
    const Box seen = boxAfter(form->Button1);
    EXPECT_EQ(seen.title, title);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_TRUE(seen.icon);
    EXPECT_EQ(seen.buttons, 1);
  }
  CloseHandle(held);
  // Windows does not delete a file while it is read-only, so the attribute is cleared before the
  // temporary folder is done with.
  SetFileAttributesW(platform::win32::wide(folder.file("readonly.nes")).value().c_str(),
                     FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readAll(folder.file("readonly.nes")), Bytes(16 * 1024, 1));
  // The short file ends 3 bytes into the table at kU (9025 - 9022), so three times show its 7s and
  // the other three show 0.
  EXPECT_EQ(times(), (Times{"7", "7", "7", "0", "0", "0"}));
  // After an open that fails, the earlier file is no longer the ROM file.
  answerOpenDialog(folder.file("missing.nes"));
  EXPECT_EQ(boxAfter(form->Button1).text, "File not found.");
  // Save ROM still takes the click after the failed open, but ends in an error box, and the short
  // file opened earlier keeps its bytes.
  EXPECT_EQ(boxAfter(form->Button2).text, "I/O error 103.");
  EXPECT_EQ(readAll(folder.file("short.nes")), Bytes(9025, 7));
}

TEST_F(Win32Window, AboutShowsTheTextWithNoIcon) {
  const Box about = boxAfter(form->Button3);
  EXPECT_EQ(about.title, platform::TApplication::instance().title());
  // rfind with position 0 tests only how the text begins; what follows "Web site: " is left open.
  EXPECT_EQ(about.text.rfind("Vellmark  version 1.00\r\n\r\nWeb site: ", 0), 0u) << about.text;
  EXPECT_FALSE(about.icon);
  EXPECT_EQ(about.buttons, 1);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Lives until the last test has run, as the tests reach it through TApplication::instance().
  platform::TApplication application(argc, argv);
  application.initialize();
  return RUN_ALL_TESTS();
}
