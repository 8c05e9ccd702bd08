// The window driven through Win32: clicks as BM_CLICK, keys as real input through SendInput,
// and the system's own dialogs answered from a thread timer inside their modal loops.

#include "platform/window/test_driver.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "platform/os/win32/wide_text.h"
#include "platform/window/test_driver_backend.h"

namespace platform::test_driver {
namespace {

constexpr DWORD kPatienceMs = 5000;
constexpr int kNameBox = 0x47C;     // cmb13, the Explorer dialog's name box
constexpr int kOldNameBox = 0x480;  // edt1, the old dialog's
constexpr int kMessageText = 0xFFFF;
constexpr wchar_t kHandled[] = L"VellmarkTestHandled";

struct Answer {
  std::optional<std::string> name;
  Entry entry;
  std::string* offered;
  DWORD asked;
};

std::deque<Answer> answers;
std::vector<ShownBox>* watchedBoxes = nullptr;
UINT_PTR watcher = 0;

HWND hwnd(const TControl& control) { return reinterpret_cast<HWND>(control.handle()); }

std::string textOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return win32::narrow(text).value_or("?");
}

std::string classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return win32::narrow(name).value_or("?");
}

// Handles what is waiting, with a moment for input that is still on its way.
void pump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    window_backend::processMessages();
    if (rounds > 1) Sleep(5);
  }
}

// A dialog of the system's (an Open dialog, a message box) that is shown and not yet handled.
HWND shownDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) {
        if (IsWindowVisible(window) && classOf(window) == "#32770" && !GetPropW(window, kHandled)) {
          *reinterpret_cast<HWND*>(result) = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND nameBoxOf(HWND dialog) {
  HWND box = GetDlgItem(dialog, kNameBox);
  return box ? box : GetDlgItem(dialog, kOldNameBox);
}

void answer(HWND dialog, HWND nameBox, const Answer& given) {
  if (given.offered) *given.offered = textOf(nameBox);
  if (!given.name) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  const std::wstring name = win32::wide(*given.name).value_or(L"?");
  if (given.entry == Entry::Typed) {
    // Key by key into the box's edit control, over what it held.
    HWND edit = FindWindowExW(nameBox, nullptr, L"Edit", nullptr);
    if (!edit) edit = nameBox;
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    for (const wchar_t character : name) SendMessageW(edit, WM_CHAR, character, 1);
  } else {
    SetWindowTextW(nameBox, name.c_str());
  }
  PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

ShownBox readAndClose(HWND box) {
  ShownBox shown;
  shown.title = textOf(box);
  HWND onlyButton = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::string kind = classOf(child);
    if (kind == "Button") {
      ++shown.buttons;
      onlyButton = child;
    }
    if (kind == "Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        SendMessageW(child, STM_GETICON, 0, 0) != 0)
      shown.icon = true;
    if (GetDlgCtrlID(child) == kMessageText) shown.text = textOf(child);
  }
  // A box whose one button is OK answers Escape with it too.
  const auto defaultId = static_cast<DWORD>(SendMessageW(box, DM_GETDEFID, 0, 0));
  shown.okIsDefaultAndCancel = shown.buttons == 1 && GetDlgCtrlID(onlyButton) == IDOK &&
                               HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == IDOK;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return shown;
}

void CALLBACK look(HWND, UINT, UINT_PTR, DWORD) {
  if (HWND dialog = shownDialog()) {
    HWND nameBox = nameBoxOf(dialog);
    if (nameBox && !answers.empty()) {
      SetPropW(dialog, kHandled, reinterpret_cast<HANDLE>(1));
      const Answer given = std::move(answers.front());
      answers.pop_front();
      answer(dialog, nameBox, given);
    } else if (!nameBox && GetDlgItem(dialog, kMessageText) && watchedBoxes) {
      SetPropW(dialog, kHandled, reinterpret_cast<HANDLE>(1));
      watchedBoxes->push_back(readAndClose(dialog));
    }
  } else if (!answers.empty() && GetTickCount() - answers.front().asked > kPatienceMs) {
    ADD_FAILURE() << "no Open dialog was shown";
    answers.pop_front();
  }
  if (answers.empty() && !watchedBoxes && watcher) {
    KillTimer(nullptr, watcher);
    watcher = 0;
  }
}

void watch() {
  if (!watcher) watcher = SetTimer(nullptr, 0, 10, look);
}

// A control's rectangle in its parent's client coordinates.
RECT placeOf(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

HFONT fontOf(HWND control) {
  return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

}  // namespace

void prepareDisplay() {}  // the desktop the tests run on is the system's own

void showAndActivate(TForm& form) {
  form.show();
  SetForegroundWindow(hwnd(form));
  // The window manager activates the window a moment later.
  for (int i = 0; i < 400 && GetActiveWindow() != hwnd(form); ++i) pump(1), Sleep(5);
  if (GetActiveWindow() != hwnd(form)) ADD_FAILURE() << "the window was not activated";
  pump(5);
}

void settle() { pump(5); }

bool isShown(const TForm& form) { return IsWindowVisible(hwnd(form)); }

void click(const TControl& control) {
  SendMessageW(hwnd(control), BM_CLICK, 0, 0);
  pump(1);
}

void press(Key key) {
  const struct {
    WORD code;
    bool shift;
    bool extended;
  } keys[] = {
      {VK_TAB, false, false},   {VK_TAB, true, false},    {VK_RETURN, false, false},
      {VK_RETURN, false, true}, {VK_SPACE, false, false}, {VK_ESCAPE, false, false},
      {VK_LEFT, false, true},   {VK_RIGHT, false, true},  {VK_UP, false, true},
      {VK_DOWN, false, true},
  };
  const auto& pressed = keys[static_cast<int>(key)];
  std::vector<INPUT> inputs;
  const auto add = [&](WORD code, bool up, bool extended) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  };
  if (pressed.shift) add(VK_SHIFT, false, false);
  add(pressed.code, false, pressed.extended);
  add(pressed.code, true, pressed.extended);
  if (pressed.shift) add(VK_SHIFT, true, false);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  pump(5);
}

void focus(const TControl& control) {
  SetFocus(hwnd(control));
  pump(1);
}

const TControl* focused(const TForm& form) {
  HWND focus = GetFocus();
  const std::function<const TControl*(const TControl&)> find =
      [&](const TControl& parent) -> const TControl* {
    for (const TControl* child : parent.children()) {
      if (hwnd(*child) == focus) return child;
      if (const TControl* inside = find(*child)) return inside;
    }
    return nullptr;
  };
  return focus ? find(form) : nullptr;
}

Rect bounds(const TControl& control) {
  const RECT box = placeOf(hwnd(control));
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

Size clientSize(const TForm& form) {
  RECT client{};
  GetClientRect(hwnd(form), &client);
  return {client.right, client.bottom};
}

void dragWindowSize(const TForm& form, int width, int height) {
  SetWindowPos(hwnd(form), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  pump(1);
}

ShownFont shownFont(const TControl& control) {
  LOGFONTW font{};
  GetObjectW(fontOf(hwnd(control)), sizeof font, &font);
  return {win32::narrow(font.lfFaceName).value_or("?"),
          font.lfHeight < 0 ? -font.lfHeight : font.lfHeight};
}

Size textSize(const TControl& control, const std::string& text) {
  HWND window = hwnd(control);
  const HDC context = GetDC(window);
  const HGDIOBJ previous = SelectObject(context, fontOf(window));
  const std::wstring wide = win32::wide(text).value_or(L"?");
  SIZE extent{};
  GetTextExtentPoint32W(context, wide.c_str(), static_cast<int>(wide.size()), &extent);
  if (wide.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    extent.cy = metrics.tmHeight;
  }
  SelectObject(context, previous);
  ReleaseDC(window, context);
  return {extent.cx, extent.cy};
}

void answerOpenDialog(std::optional<std::string> name, Entry entry, std::string* offered) {
  answers.push_back({std::move(name), entry, offered, GetTickCount()});
  watch();
}

void watchMessageBoxes(std::vector<ShownBox>* shown) {
  watchedBoxes = shown;
  if (shown) watch();
}

}  // namespace platform::test_driver
