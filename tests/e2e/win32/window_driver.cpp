// End-to-end test of the real Vellmark.exe, from outside only, as a person meets it: finds the
// window captioned "Vellmark", reads its controls, clicks and types with real input (SendInput),
// reads the About and error boxes and checks the ROM's bytes on disk; asks what a screen reader
// hears.
//
//   window_driver.exe   (Vellmark.exe, as the zip holds it, lies beside it)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/window/win32/msaa_reader.h"
#include "tests/support/oracles.h"

namespace {

// Drives a separate process from outside: it injects input, then reads the outcome back from
// window texts, accessible objects and the file on disk. Nothing here is told when the program has
// finished handling an event, so main finds controls by caption and client position, acts, and
// polls with waitFor until the effect shows. A failed expectation is counted and the run goes on,
// and the count decides the exit status. The steps build on one another: the times stepped after
// the first open are the ones saved, and the failed open later is held against those saved bytes.
// Injected input needs the program's window in front.
constexpr std::size_t kU = testing_support::kTableOffsetU;
int failures = 0;

void check(bool condition, const std::string& what) {
  if (condition) return;
  ++failures;
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
}

// Tries the condition about every 20 ms, so the default 10000 allows 500 tries; time spent inside
// the condition is not counted and lengthens the real wait. A timeout is recorded through check.
// Conditions often store the handle they find, which is why callers test that handle rather than
// the result.
template <class Condition>
bool waitFor(Condition condition, const char* what, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  check(false, std::string("timed out waiting for ") + what);
  return false;
}

// Sends WM_GETTEXT itself because GetWindowText does not fetch a control's text from another
// process. A hung program costs at most the 2000 ms timeout, and the zeroed buffer then gives an
// empty string. Texts are cut at 511 characters.
std::wstring textOf(HWND window) {
  wchar_t text[512] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return text;
}

std::wstring classOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Cuts each wide character down to one char, so only ASCII comes through unchanged; the texts
// compared here are ASCII.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct Control {
  HWND window;
  std::wstring kind, caption;
  RECT place;  // in the main window's client coordinates
  bool enabled;
};

std::vector<Control> controlsOf(HWND main) {
  std::vector<Control> controls;
  // The callback has to be a plain function pointer and can capture nothing, so the window and the
  // list travel through LPARAM. The pair may live on this stack frame because EnumChildWindows
  // returns only after its last callback.
  std::pair<HWND, std::vector<Control>*> context{main, &controls};
  EnumChildWindows(
      main,
      [](HWND child, LPARAM found) {
        const auto& [main, list] =
            *reinterpret_cast<std::pair<HWND, std::vector<Control>*>*>(found);
        RECT place{};
        GetWindowRect(child, &place);
        // Treats the RECT as two points and maps them from the screen to the client area. With the
        // client origin at (100, 50), a control at screen (308, 74) gets (208, 24), so the fixed
        // positions used below hold wherever the window stands.
        MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&place), 2);
        list->push_back({child, classOf(child), textOf(child), place, IsWindowEnabled(child) != 0});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  return controls;
}

// The six value displays, Level 1 first: the static texts in the displays' column.
std::vector<HWND> displaysOf(HWND main) {
  std::vector<Control> displays;
  for (const auto& control : controlsOf(main))
    if (control.kind == L"Static" && control.place.left == 208) displays.push_back(control);
  // Enumeration does not promise top-to-bottom order; sorting by top edge is what makes index 0
  // Level 1.
  std::sort(displays.begin(), displays.end(),
            [](auto& a, auto& b) { return a.place.top < b.place.top; });
  std::vector<HWND> windows;
  for (const auto& display : displays) windows.push_back(display.window);
  return windows;
}

// Gives one string per display found, so comparing with a list of six also fails when a display is
// missing.
std::vector<std::string> times(HWND main) {
  std::vector<std::string> shown;
  for (HWND display : displaysOf(main)) shown.push_back(narrow(textOf(display)));
  return shown;
}

// What a screen reader hears of a control of the program: its object's name, value and
// description, through the object the program hands this process.
using Heard = platform::win32::MsaaTexts;

std::optional<Heard> heard(HWND control) {
  Heard texts;
  if (FAILED(platform::win32::readMsaaTexts(control, texts))) return std::nullopt;
  return texts;
}

// A null control and an unreadable object both count as one failure under the expected name; the
// early return then keeps the empty optional from being dereferenced.
void checkHeard(HWND control, const Heard& expected) {
  const auto texts = control ? heard(control) : std::nullopt;
  check(texts.has_value(), "no accessible object for " + narrow(expected.name));
  if (!texts || *texts == expected) return;
  check(false, "heard '" + narrow(texts->name) + "' '" + narrow(texts->value) + "' '" +
                   narrow(texts->description) + "', not '" + narrow(expected.name) + "' '" +
                   narrow(expected.value) + "' '" + narrow(expected.description) + "'");
}

// The position is needed as well as the caption, since "<" and ">" occur once per level. Both must
// match exactly; null means no such control.
HWND controlAt(HWND main, const wchar_t* caption, int left, int top) {
  for (const auto& control : controlsOf(main))
    if (control.caption == caption && control.place.left == left && control.place.top == top)
      return control.window;
  return nullptr;
}

// Events passed in one SendInput call are not interleaved with other input. The pause only gives
// the program a moment; callers that depend on the effect wait for it themselves.
void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void clickOn(HWND control) {
  RECT box{};
  GetWindowRect(control, &box);
  const int x = (box.left + box.right) / 2, y = (box.top + box.bottom) / 2;
  INPUT move{};
  move.type = INPUT_MOUSE;
  // Absolute mouse coordinates run from 0 to 65535 across the primary screen. On a screen 1920
  // wide, x = 960 becomes 960 * 65535 / 1919 = 32784.
  move.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  move.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  INPUT down = move, up = move;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  // The move goes out on its own so that the pointer is already over the control before the press.
  // The button events lack MOUSEEVENTF_MOVE and act where the pointer is.
  send({move});
  send({down, up});
}

// Wraps the key in its modifiers and releases them in reverse order: key('A', true) sends Ctrl
// down, A down, A up, Ctrl up. A modifier left down would change the input that follows.
void key(WORD code, bool control = false, bool shift = false) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD k, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = k;
    input.ki.dwFlags = flags;
    inputs.push_back(input);
  };
  if (control) add(VK_CONTROL, 0);
  if (shift) add(VK_SHIFT, 0);
  add(code, 0);
  add(code, KEYEVENTF_KEYUP);
  if (shift) add(VK_SHIFT, KEYEVENTF_KEYUP);
  if (control) add(VK_CONTROL, KEYEVENTF_KEYUP);
  send(inputs);
}

// Sends UTF-16 units instead of virtual keys, so the backslashes and colon of a path arrive the
// same under any keyboard layout.
void type(const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT down{}, up{};
    down.type = up.type = INPUT_KEYBOARD;
    down.ki.wScan = up.ki.wScan = c;
    down.ki.dwFlags = KEYEVENTF_UNICODE;
    up.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
    INPUT pair[] = {down, up};
    // Bypasses send to avoid its 60 ms pause per character, which would add 3.6 seconds to a path
    // of 60.
    SendInput(2, pair, sizeof(INPUT));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// The program's own dialog window (the Open dialog, a message box) with that caption.
HWND dialogCaptioned(DWORD thread, const std::wstring& caption) {
  std::pair<std::wstring, HWND> search{caption, nullptr};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM found) {
        auto* search = reinterpret_cast<std::pair<std::wstring, HWND>*>(found);
        // The caption alone is not enough, because the main window is captioned "Vellmark" as the
        // message boxes are; the dialog class tells them apart.
        if (IsWindowVisible(window) && classOf(window) == L"#32770" &&
            textOf(window) == search->first) {
          search->second = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.second;
}

// A file that cannot be opened reads as empty, so a polling comparison simply tries again.
std::vector<char> contentsOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Clicks Open ROM..., types the name into the real dialog's name box and presses Enter.
void openThroughDialog(HWND main, DWORD thread, const std::wstring& name) {
  clickOn(controlAt(main, L"Open ROM...", 32, 216));
  HWND dialog = nullptr;
  waitFor([&] { return (dialog = dialogCaptioned(thread, L"Open")) != nullptr; },
          "the Open dialog");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the name box takes the focus
  key('A', true);                                               // over the name chosen last
  type(name);
  key(VK_RETURN);
  // A dialog counts as closed once it is destroyed or hidden. This says nothing about whether the
  // file could be opened, so the caller checks that next.
  waitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); },
          "the Open dialog to close");
}

}  // namespace

int main() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const auto program = std::filesystem::path(self).replace_filename(L"Vellmark.exe");
  const auto folder = std::filesystem::temp_directory_path() / L"vellmark-e2e";
  // Clears what an earlier run left behind, since the early returns below do not remove the
  // folder.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto rom = folder / L"rom.nes";
  std::vector<char> original(16 * 1024);
  // Neighbouring bytes differ, so a write at a wrong offset shows up when the whole file is
  // compared.
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7);
  for (int level = 0; level < 6; ++level) original[kU + level] = static_cast<char>(60 + level);
  // The temporary stream closes at the end of this statement, so the ROM is complete on disk
  // before the program starts.
  std::ofstream(rom, std::ios::binary).write(original.data(), static_cast<long>(original.size()));

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into its command line, so it gets a mutable string. The quotes keep a
  // path with spaces together as the program's name.
  std::wstring line = L"\"" + program.wstring() + L"\"";
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fprintf(stderr, "cannot start %ls\n", program.c_str());
    return 1;
  }
  HWND main = nullptr;
  waitFor([&] { return (main = FindWindowW(nullptr, L"Vellmark")) && IsWindowVisible(main); },
          "the window captioned Vellmark", 20000);
  if (!main) return 1;
  // Dialogs are later searched for on this thread only, which leaves out other programs' windows
  // with the same caption.
  const DWORD thread = GetWindowThreadProcessId(main, nullptr);
  SetForegroundWindow(main);

  // What a person sees first: the client area, every control, Save ROM disabled, the focus.
  RECT client{};
  GetClientRect(main, &client);
  check(client.right == 361 && client.bottom == 257, "the client area is not 361 x 257");
  check(times(main) == std::vector<std::string>(6, "5"), "the six times do not start at 5");
  HWND save = controlAt(main, L"Save ROM", 128, 216);
  check(save && !IsWindowEnabled(save), "Save ROM is not there, disabled");
  check(controlAt(main, L"Marble Madness (U)", 184, 185) != nullptr, "no region label");
  check(controlAt(main, L"ROM U/ ROM E", 40, 184) != nullptr, "no check box");
  GUITHREADINFO gui{};
  // GetGUIThreadInfo fails unless the size is set first. It is used because GetFocus reports only
  // on the calling thread's own queue.
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(thread, &gui);
  check(gui.hwndFocus == controlAt(main, L"<", 152, 24), "the focus is not on Level 1's <");
  RECT before{}, after{};
  GetWindowRect(main, &before);
  SetWindowPos(main, nullptr, 0, 0, 700, 600, SWP_NOMOVE | SWP_NOZORDER);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  GetWindowRect(main, &after);
  check(after.right - after.left == before.right - before.left &&
            after.bottom - after.top == before.bottom - before.top,
        "the window could be resized");

  // An edit session: exactly the six bytes of the table change.
  openThroughDialog(main, thread, rom.wstring());
  waitFor(
      [&] { return times(main) == std::vector<std::string>{"60", "61", "62", "63", "64", "65"}; },
      "the six times of the ROM");
  const int tops[] = {24, 48, 72, 96, 120, 144};
  for (int top : tops) clickOn(controlAt(main, L">", 264, top));
  clickOn(controlAt(main, L"<", 152, 72));
  clickOn(controlAt(main, L"<", 152, 72));
  // Each click steps by 5: Level 1 goes from 60 to 65, while Level 3 goes from 62 to 67 and then
  // twice down to 57.
  const std::vector<std::string> expected{"65", "66", "57", "68", "69", "70"};
  waitFor([&] { return times(main) == expected; }, "the stepped times");
  // The step buttons and value displays as a screen reader hears them, the times as they are now.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::vector<HWND> displays = displaysOf(main);
  check(displays.size() == 6, "not six value displays");
  // The second bound keeps displays[row] in range when fewer than six were found.
  for (std::size_t row = 0; row < 6 && row < displays.size(); ++row) {
    const std::wstring time = L"Level " + std::to_wstring(row + 1) + L" time";
    checkHeard(controlAt(main, L"<", 152, tops[row]), {L"Lower " + time, L"", L""});
    checkHeard(controlAt(main, L">", 264, tops[row]), {L"Raise " + time, L"", L""});
    const std::string& shown = expected[row];
    // For row 2 this expects the name "Level 3 time", the value "57" and the description "Level 3
    // time in seconds".
    checkHeard(displays[row], {time, {shown.begin(), shown.end()}, time + L" in seconds"});
  }
  CoUninitialize();
  clickOn(save);
  std::vector<char> edited = original;
  // The table holds each time as a plain byte value, so "65" is stored as 65 and not as digits.
  for (int level = 0; level < 6; ++level)
    edited[kU + level] = static_cast<char>(std::stoi(expected[level]));
  waitFor([&] { return contentsOf(rom) == edited; }, "the saved table");

  // About: its box is captioned with the application title, which Vellmark.exe makes
  // "Vellmark", as the window and its taskbar button read.
  clickOn(controlAt(main, L"About...", 224, 216));
  HWND about = nullptr;
  waitFor([&] { return (about = dialogCaptioned(thread, L"Vellmark")) != nullptr; },
          "the About box captioned Vellmark");
  if (about) {
    // Only the beginning is compared, leaving the version number itself to the resource check at
    // the end.
    check(narrow(textOf(GetDlgItem(about, 0xFFFF))).starts_with("Vellmark  version "),
          "the About box reads '" + narrow(textOf(GetDlgItem(about, 0xFFFF))) + "'");
    key(VK_RETURN);
    // The box must be gone before the next click, which is meant for the main window.
    waitFor([&] { return !IsWindow(about) || !IsWindowVisible(about); }, "the About box to close");
  }

  // A name that does not exist: the error box, captioned "Vellmark" too; the program goes on.
  openThroughDialog(main, thread, (folder / L"missing.nes").wstring());
  HWND box = nullptr;
  waitFor([&] { return (box = dialogCaptioned(thread, L"Vellmark")) != nullptr; },
          "the error box captioned Vellmark");
  if (box) {
    check(narrow(textOf(GetDlgItem(box, 0xFFFF))) == "File not found.",
          "the error box reads '" + narrow(textOf(GetDlgItem(box, 0xFFFF))) + "'");
    key(VK_RETURN);
    waitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, "the error box to close");
  }
  clickOn(controlAt(main, L">", 264, 24));
  // Going from 65 to 70 shows that the ROM opened earlier is still loaded and the window takes
  // input again. The step is not saved, so the file must still equal the edited bytes.
  waitFor([&] { return times(main)[0] == "70"; }, "Level 1 to go on to 70");
  check(contentsOf(rom) == edited, "the file changed after the failed open");

  PostMessageW(main, WM_CLOSE, 0, 0);
  check(WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0, "the program did not end");
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);

  // Started as asked: minimised without taking the focus, or maximised.
  const struct {
    WORD show;
    const char* what;
    // Tells whether the window has reached the requested state; it is polled, as the window can be
    // found before that state applies.
    std::function<bool(HWND)> holds;
  } requests[] = {
      {SW_SHOWMINNOACTIVE, "minimised without activation",
       [](HWND w) { return IsIconic(w) != 0 && GetForegroundWindow() != w; }},
      {SW_SHOWMAXIMIZED, "maximised", [](HWND w) { return IsZoomed(w) != 0; }},
  };
  for (const auto& request : requests) {
    STARTUPINFOW asked{};
    asked.cb = sizeof asked;
    // Without this flag wShowWindow is ignored.
    asked.dwFlags = STARTF_USESHOWWINDOW;
    asked.wShowWindow = request.show;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &asked,
                        &started))
      continue;
    HWND window = nullptr;
    waitFor([&] { return (window = FindWindowW(nullptr, L"Vellmark")) != nullptr; },
            "the window started as asked", 20000);
    if (window)
      waitFor([&] { return request.holds(window); },
              (std::string("the window to start ") + request.what).c_str(), 5000);
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    // Waiting here keeps the next round's FindWindowW, which goes by caption alone, from finding
    // the window just closed.
    WaitForSingleObject(started.hProcess, 10000);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
  }

  // The version resource carries the project's version.
  DWORD ignored = 0;
  std::vector<char> version(GetFileVersionInfoSizeW(program.c_str(), &ignored));
  const std::string wanted = testing_support::kVersion;
  const std::wstring expectedVersion(wanted.begin(), wanted.end());
  // Will point into the version buffer, not to a copy, so that buffer has to outlive its use.
  wchar_t* product = nullptr;
  UINT length = 0;
  // Without a version resource the size is 0 and the chain stops at the first test; product is
  // read only after the query has succeeded.
  check(!version.empty() &&
            GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(version.size()),
                                version.data()) &&
            VerQueryValueW(version.data(), L"\\StringFileInfo\\040904B0\\ProductVersion",
                           reinterpret_cast<void**>(&product), &length) &&
            std::wstring(product) == expectedVersion,
        "no version " + wanted + " in the version resource");
  std::filesystem::remove_all(folder);
  std::printf("windows end-to-end: %s\n", failures ? "FAILED" : "passed");
  return failures ? 1 : 0;
}
