// What only the native Win32 window shows: the system's control classes, the window's styles
// and icon, the fonts as LOGFONTs, and the failures only Windows files have.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "app/tests/window_fixture.h"
#include "platform/os/win32/wide_text.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::readAll;

HWND hwnd(const platform::TControl* control) { return reinterpret_cast<HWND>(control->handle()); }

std::string classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return platform::win32::narrow(name).value_or("?");
}

TEST_F(Window, NativeControlsStylesAndIcon) {
  const struct {
    const platform::TControl* control;
    const char* kind;
  } classes[] = {
      {form->GroupBox1, "Button"}, {form->Button13, "Button"},    {form->Button1, "Button"},
      {form->Label13, "Static"},   {form->StaticText1, "Static"}, {form->Label1, "Static"},
      {form->CheckBox1, "Button"},
  };
  for (const auto& c : classes) EXPECT_EQ(classOf(hwnd(c.control)), c.kind) << c.control->name();
  // Made by the common controls 6 that the manifest asks for, whose buttons are themed: only
  // their buttons tell the size their caption needs.
  const platform::TControl* buttons[] = {form->Button13, form->Button1, form->CheckBox1};
  for (const auto* button : buttons) {
    SIZE ideal{};
    EXPECT_TRUE(SendMessageW(hwnd(button), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)))
        << button->name();
  }
  // The fonts as the system holds them: character heights in pixels.
  const auto heightOf = [](const platform::TControl* control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd(control), WM_GETFONT, 0, 0)), sizeof font,
               &font);
    return font.lfHeight;
  };
  EXPECT_EQ(heightOf(form->Button13), -11);
  EXPECT_EQ(heightOf(form->Label1), -11);
  EXPECT_EQ(heightOf(form->Label13), -19);
  EXPECT_EQ(heightOf(form->StaticText6), -19);
  // The program's one icon, in the title bar and on the taskbar button: 16 x 16.
  HWND window = hwnd(form.get());
  const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
  ICONINFO parts{};
  BITMAP picture{};
  ASSERT_TRUE(icon && GetIconInfo(icon, &parts));
  GetObjectW(parts.hbmColor, sizeof picture, &picture);
  EXPECT_EQ(picture.bmWidth, 16);
  EXPECT_EQ(picture.bmHeight, 16);
  DeleteObject(parts.hbmColor);
  DeleteObject(parts.hbmMask);
  // A sizing border and both boxes, on a window whose size is fixed all the same.
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_MAXIMIZEBOX);
}

// A file with the read-only attribute, and one another program holds without sharing it.
TEST_F(Window, FilesRefusedByWindowsShowTheirRows) {
  testing_support::TempFolder folder;
  const auto readOnly = folder.write("readonly.nes", Bytes(16 * 1024, 1));
  const auto held = folder.write("held.nes", Bytes(16 * 1024, 2));
  const auto wide = [](const std::string& name) { return platform::win32::wide(name).value(); };
  // The tests run as an unprivileged user, so the read-only attribute holds.
  SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_READONLY);
  const HANDLE holder = CreateFileW(wide(held).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  openThroughDialog(readOnly);
  EXPECT_EQ(boxes.takeTexts(), "File access denied.");
  openThroughDialog(held);
  EXPECT_EQ(boxes.takeTexts(), "I/O error 32.");
  CloseHandle(holder);
  SetFileAttributesW(wide(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readAll(readOnly), Bytes(16 * 1024, 1));
  EXPECT_EQ(times(), (Times{"5", "5", "5", "5", "5", "5"}));
}

}  // namespace
