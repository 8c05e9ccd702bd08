// The window driven through Win32: clicks as BM_CLICK, keys as real input through SendInput,
// and the system's own dialogs answered from a thread timer inside their modal loops.

#include "platform/window/test_driver.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "platform/os/win32/wide_text.h"
#include "platform/window/test_driver_backend.h"
#include "platform/window/win32/msaa_reader.h"

namespace platform::test_driver {
namespace {

constexpr DWORD kPatienceMs = std::chrono::milliseconds(kPatience).count();
constexpr int kNameBox = 0x47C;     // cmb13, the Explorer dialog's name box
constexpr int kOldNameBox = 0x480;  // edt1, the old dialog's
constexpr int kMessageText = 0xFFFF;
constexpr wchar_t kHandled[] = L"VellmarkTestHandled";

UINT_PTR watcher = 0;
HWND unanswered = nullptr;  // a dialog that showed with nothing to answer it, and since when
DWORD unansweredSince = 0;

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

// When a dialog was handled: kept on the dialog itself, so that it dies with it.
void markHandled(HWND dialog) {
  SetPropW(dialog, kHandled,
           reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(GetTickCount() | 1)));
}

bool handledLongAgo(HWND dialog) {
  const auto since =
      static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(GetPropW(dialog, kHandled)));
  return GetTickCount() - since > kPatienceMs;
}

// A dialog of the system's (an Open dialog, a message box) that is shown: the first not yet
// handled, or else one still shown long after it was answered.
HWND shownDialog(bool answered) {
  struct Search {
    bool answered;
    HWND found = nullptr;
  } search{answered};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) {
        auto& search = *reinterpret_cast<Search*>(result);
        if (!IsWindowVisible(window) || classOf(window) != "#32770") return TRUE;
        const bool handled = GetPropW(window, kHandled) != nullptr;
        if (handled != search.answered || (handled && !handledLongAgo(window))) return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND nameBoxOf(HWND dialog) {
  HWND box = GetDlgItem(dialog, kNameBox);
  return box ? box : GetDlgItem(dialog, kOldNameBox);
}

// The edit control a person types into: the name box itself, or the one inside its combo box.
HWND editOf(HWND nameBox) {
  HWND edit = nullptr;
  EnumChildWindows(
      nameBox,
      [](HWND child, LPARAM found) {
        if (classOf(child) != "Edit") return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&edit));
  return edit ? edit : nameBox;
}

// The name the dialog offers: its name box, in the folder it shows when the box holds a name alone.
std::string offeredName(HWND dialog, HWND nameBox) {
  const std::string name = textOf(nameBox);
  if (name.empty() || name.find_first_of("\\/:") != std::string::npos) return name;
  wchar_t folder[MAX_PATH] = {};
  if (SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder)) <= 0)
    return name;
  const std::string path = win32::narrow(folder).value_or("?");
  return path + (path.ends_with('\\') ? "" : "\\") + name;
}

void answer(HWND dialog, HWND nameBox, const OpenAnswer& given) {
  if (given.offered) *given.offered = offeredName(dialog, nameBox);
  if (!given.name) {
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  const std::wstring name = win32::wide(*given.name).value_or(L"?");
  if (given.entry == Entry::Typed) {
    // Into the box's edit control over what it held, as typing over a selection does.
    HWND edit = editOf(nameBox);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(name.c_str()));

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
  if (HWND stuck = shownDialog(true)) {
    ADD_FAILURE() << "a dialog is still shown after it was answered: " << textOf(stuck);
    markHandled(stuck);
    PostMessageW(stuck, WM_COMMAND, IDCANCEL, 0);
  }
  if (HWND dialog = shownDialog(false)) {
    HWND nameBox = nameBoxOf(dialog);
    if (const auto given = nameBox ? takeOpenAnswer() : std::nullopt) {
      markHandled(dialog);
      answer(dialog, nameBox, *given);
    } else if (!nameBox && GetDlgItem(dialog, kMessageText) && watchedMessageBoxes()) {
      markHandled(dialog);
      watchedMessageBoxes()->push_back(readAndClose(dialog));
    } else if (dialog != unanswered) {
      unanswered = dialog;
      unansweredSince = GetTickCount();
    } else if (GetTickCount() - unansweredSince > kPatienceMs) {
      ADD_FAILURE() << "a dialog showed that the test did not expect: " << textOf(dialog);
      markHandled(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
  } else if (dropOverdueOpenAnswer()) {
    ADD_FAILURE() << "no Open dialog was shown";
  }
  if (!somethingToWatch() && watcher) {
    KillTimer(nullptr, watcher);
    watcher = 0;
  }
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

void startWatching() {
  if (!watcher) watcher = SetTimer(nullptr, 0, 10, look);
}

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

// The left button pressed and released over the middle of the control, as real input: what is
// under the pointer takes it, so a disabled control takes no click.
void click(const TControl& control) {
  RECT box{};
  GetWindowRect(hwnd(control), &box);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN),
            screenHeight = GetSystemMetrics(SM_CYSCREEN);
  const auto normalised = [](int pixel, int size) {
    return (pixel * 65535 + size / 2) / (size - 1);
  };
  INPUT inputs[3] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_MOUSE;
    input.mi.dx = normalised((box.left + box.right) / 2, screenWidth);
    input.mi.dy = normalised((box.top + box.bottom) / 2, screenHeight);
  }
  inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  SendInput(3, inputs, sizeof(INPUT));
  while (GetQueueStatus(QS_INPUT | QS_POSTMESSAGE) != 0) window_backend::processMessages();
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

window_backend::Handle focusedHandle() {
  return reinterpret_cast<window_backend::Handle>(GetFocus());
}

// As a screen reader asks: the control's object from its window, then its texts.
HeardText heardText(const TControl& control) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  win32::MsaaTexts texts;
  const HRESULT found = win32::readMsaaTexts(hwnd(control), texts);
  if (FAILED(found))
    ADD_FAILURE() << control.name() << " gives no accessible object: " << std::hex << found;
  if (SUCCEEDED(com)) CoUninitialize();
  const auto utf8 = [](const std::wstring& text) { return win32::narrow(text).value_or("?"); };
  return {utf8(texts.name), utf8(texts.value), utf8(texts.description)};
}

bool textsHaveValues() { return true; }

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

// As the backend measures, in the font the control was given.
Size textSize(const TControl& control, const std::string& text) {
  return textSize(shownFont(control), text);
}

Size textSize(const ShownFont& font, const std::string& text) {
  const window_backend::Size size = window_backend::textSize({font.face, font.pixelHeight}, text);
  return {size.width, size.height};
}

namespace {

// Where Windows keeps the desktop's resolution, new place and old; read by each program as it
// starts.
const struct {
  HKEY root;
  const wchar_t* key;
} kLogPixels[] = {{HKEY_CURRENT_USER, L"Control Panel\\Desktop"},
                  {HKEY_CURRENT_CONFIG, L"Software\\Fonts"}};

std::optional<DWORD> logPixels(HKEY root, const wchar_t* key) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(root, key, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

void setLogPixels(HKEY root, const wchar_t* key, std::optional<DWORD> value) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS)
    return;
  if (value)
    RegSetValueExW(opened, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*value),
                   sizeof *value);
  else
    RegDeleteValueW(opened, L"LogPixels");
  RegCloseKey(opened);
}

}  // namespace

int runAtResolution(int dotsPerInch, const std::string& filter) {
  std::vector<std::optional<DWORD>> before;
  for (const auto& place : kLogPixels) {
    before.push_back(logPixels(place.root, place.key));
    setLogPixels(place.root, place.key, static_cast<DWORD>(dotsPerInch));
  }
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line =
      L"\"" + std::wstring(self) + L"\" --gtest_filter=" + win32::wide(filter).value_or(L"*");
  SetEnvironmentVariableA(kResolutionVariable, std::to_string(dotsPerInch).c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  DWORD status = static_cast<DWORD>(-1);
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, 120000);
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }
  SetEnvironmentVariableA(kResolutionVariable, nullptr);
  for (std::size_t i = 0; i < before.size(); ++i)
    setLogPixels(kLogPixels[i].root, kLogPixels[i].key, before[i]);
  return static_cast<int>(status);
}

std::optional<std::string> resolutionChangesCannotBeSent() { return std::nullopt; }

// The system suggests a frame on the new monitor, at the size it would scale the old one to; here
// a little further on the same screen.
Rect changeResolution(const TForm& form, int dotsPerInch) {
  static std::map<HWND, int> shownAt;
  const auto known = shownAt.find(hwnd(form));
  const int before = known != shownAt.end() ? known->second : testDotsPerInch();
  RECT now{};
  GetWindowRect(hwnd(form), &now);
  RECT suggested{now.left + 40, now.top + 30, 0, 0};
  suggested.right = suggested.left + MulDiv(now.right - now.left, dotsPerInch, before);
  suggested.bottom = suggested.top + MulDiv(now.bottom - now.top, dotsPerInch, before);
  SendMessageW(hwnd(form), WM_DPICHANGED, MAKEWPARAM(dotsPerInch, dotsPerInch),
               reinterpret_cast<LPARAM>(&suggested));
  shownAt[hwnd(form)] = dotsPerInch;
  pump(5);
  return {suggested.left, suggested.top, suggested.right - suggested.left,
          suggested.bottom - suggested.top};
}

Rect frame(const TForm& form) {
  RECT outer{};
  GetWindowRect(hwnd(form), &outer);
  return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

std::optional<std::string> namedFilesCannotBeOpened() { return std::nullopt; }

// Wine's Open dialog copies the folder and the name typed into a buffer of its own of 260
// characters, overrunning it, and ends the program, whatever buffer it was given; Windows' fills
// the program's.
std::optional<std::string> longNamesCannotBeTyped() {
  if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return std::nullopt;
  return "Wine's Open dialog overruns its own buffer on a name over 259 characters";
}

std::optional<std::string> overlongNamesCannotBeTyped() { return longNamesCannotBeTyped(); }

}  // namespace platform::test_driver
