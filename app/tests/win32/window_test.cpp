// What only the native Win32 window shows: the system's control classes, the window's styles
// and icon, the fonts as LOGFONTs, the controls' objects for screen readers, and the failures
// only Windows files have.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// The window's client area as the screen shows it, pixel by pixel.
std::vector<std::uint32_t> shownPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  BITMAPINFO info{};
  info.bmiHeader = {
      sizeof info.bmiHeader, client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + client.right * client.bottom);
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The client area once the screen stops changing: Wine hands what the window drew to the X
// server, and the window manager moves it, a while after the window itself is done, and longer
// on a busy machine. Nothing of the window is left to paint and three looks in a row agree.
std::vector<std::uint32_t> settledPixels(HWND window) {
  auto last = shownPixels(window);
  int agreeing = 0;
  for (const DWORD start = GetTickCount(); agreeing < 3 && GetTickCount() - start < 30000;) {
    driver::settle();
    Sleep(50);
    const auto now = shownPixels(window);
    const bool still = now == last && GetQueueStatus(QS_PAINT) == 0;
    agreeing = still ? agreeing + 1 : 0;
    last = now;
  }
  return last;
}

// Moved to a screen of another resolution and back, the window shows what it showed: nothing
// of the larger layout stays on screen beside the new one.
TEST_F(Window, AChangeOfResolutionLeavesNothingOfTheOldLayout) {
  ASSERT_EQ(driver::testDotsPerInch(), 96);
  // The pointer away from every place the window takes: a control under it is drawn lit, as
  // soon as the pointer's move reaches it, which on a busy machine is any time.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  const auto at96 = settledPixels(hwnd(form.get()));
  driver::changeResolution(*form, 144);
  settledPixels(hwnd(form.get()));
  driver::changeResolution(*form, 96);
  const auto back = settledPixels(hwnd(form.get()));
  ASSERT_EQ(back.size(), at96.size());
  std::size_t differing = 0, first = back.size(), last = 0;
  for (std::size_t i = 0; i < back.size(); ++i)
    if (back[i] != at96[i]) ++differing, first = std::min(first, i), last = i;
  EXPECT_EQ(differing, 0u) << "of " << back.size() << " pixels, from the " << first << "th to the "
                           << last << "th";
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

VARIANT self() {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = CHILDID_SELF;
  return child;
}

// The control's object as a screen reader gets it from its window.
IAccessible* accessibleOf(const platform::TControl* control) {
  IAccessible* accessible = nullptr;
  AccessibleObjectFromWindow(hwnd(control), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&accessible));
  return accessible;
}

class ScreenReaders : public Window {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Window::SetUp();
  }
  void TearDown() override {
    Window::TearDown();
    CoUninitialize();
  }
};

// Beyond their texts, the named controls' objects answer as the system's own objects do.
TEST_F(ScreenReaders, NamedControlsAnswerEverythingElseAsTheSystemDoes) {
  for (const platform::TControl* control : Controls{form->Button13, form->StaticText1}) {
    SCOPED_TRACE(control->name());
    IAccessible* named = accessibleOf(control);
    IAccessible* standard = nullptr;
    CreateStdAccessibleObject(hwnd(control), OBJID_CLIENT, __uuidof(IAccessible),
                              reinterpret_cast<void**>(&standard));
    ASSERT_TRUE(named && standard);
    VARIANT namedRole{}, standardRole{}, namedState{}, standardState{};
    EXPECT_EQ(named->get_accRole(self(), &namedRole), standard->get_accRole(self(), &standardRole));
    EXPECT_EQ(namedRole.lVal, standardRole.lVal);
    named->get_accState(self(), &namedState);
    standard->get_accState(self(), &standardState);
    EXPECT_EQ(namedState.lVal, standardState.lVal);
    RECT namedPlace{}, standardPlace{};
    EXPECT_EQ(named->accLocation(&namedPlace.left, &namedPlace.top, &namedPlace.right,
                                 &namedPlace.bottom, self()),
              S_OK);
    standard->accLocation(&standardPlace.left, &standardPlace.top, &standardPlace.right,
                          &standardPlace.bottom, self());
    EXPECT_TRUE(EqualRect(&namedPlace, &standardPlace));
    // Which window the object is of, as screen readers ask it.
    IOleWindow* window = nullptr;
    HWND of = nullptr;
    ASSERT_EQ(named->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&window)), S_OK);
    EXPECT_EQ(window->GetWindow(&of), S_OK);
    EXPECT_EQ(of, hwnd(control));
    window->Release();
    standard->Release();
    named->Release();
  }
}

// A screen reader that holds a control's object after the window closed is told it is gone,
// and its reference is the last.
TEST_F(ScreenReaders, AnObjectHeldPastItsControlIsGoneWithItsLastReference) {
  IAccessible* held = accessibleOf(form->Button13);
  ASSERT_TRUE(held);
  form.reset();
  driver::settle();
  BSTR name = nullptr;
  EXPECT_EQ(held->get_accName(self(), &name), RPC_E_DISCONNECTED);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(held->Release(), 0u);
}

std::vector<HWND> valuesChanged;

void CALLBACK noteValueChange(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                              DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) valuesChanged.push_back(window);
}

// A screen reader learns that a time changed as its display's value changing.
TEST_F(ScreenReaders, ANewTimeIsAnnouncedAsItsDisplaysValueChanging) {
  valuesChanged.clear();
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE,
                                             nullptr, noteValueChange, 0, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook);
  click(form->Button16);
  driver::settle();
  UnhookWinEvent(hook);
  EXPECT_EQ(valuesChanged, std::vector<HWND>{hwnd(form->StaticText2)});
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
