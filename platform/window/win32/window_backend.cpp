// The window layer over user32, gdi32 and comdlg32: each call creates or drives one real
// Windows control, or runs one of the system's own dialogs.
//
// Implements every call of platform/window/window_backend.h but three, left empty:
//   descriptorNeeds     all 0: Windows puts no limit on handles that a program meets;
//   setApplicationIcon  the window class takes its icon from the program's icon resource, the
//                       same picture;
//   setDesktopEntry     there is no launcher entry: the taskbar ties the window to its
//                       executable.
// The screen readers' side of the accessible calls is accessible_names.cpp (MSAA); the driver's
// half (test_driver_backend.h) is test_driver.cpp.

#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <commdlg.h>

#include <map>
#include <utility>
#include <vector>

#include "platform/os/win32/wide_text.h"
#include "platform/window/win32/accessible_names.h"
#include "platform/window/window_backend.h"

namespace platform::window_backend {
namespace {

constexpr wchar_t kWindowClass[] = L"VellmarkForm";
// The Open dialog's name buffer: the longest name the system takes, as the program is long path
// aware (32,767 characters and the final null).
constexpr int kNameBuffer = 32768;

struct State {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  bool looping = false;
  HBRUSH face = nullptr;  // clBtnFace
  std::map<HWND, std::function<void()>> clicks;
  std::map<HWND, std::function<bool(Arrow)>> arrows;
  std::map<HWND, SIZE> fixedSizes;  // windows whose size cannot change
  std::map<HWND, int> dotsPerInch;  // windows moved to a screen of another resolution
  std::map<HWND, std::function<void(int, int, int)>> resolutionChanges;
  std::map<HWND, HWND> focusToRestore;  // each window's focused control while it is inactive
  std::map<std::wstring, HFONT> fontCache;
  WNDPROC groupBoxProcedure = nullptr;  // the system's, behind the one that hands messages on
  HDC measuring = nullptr;              // a memory context of the screen's, for text sizes
};

State& state() {
  static State s;
  return s;
}

HWND hwnd(Handle handle) { return reinterpret_cast<HWND>(handle); }

// The resolution a window is drawn at: the system's, until it is moved to a screen of another.
int dotsPerInchOf(HWND window) {
  const auto moved = state().dotsPerInch.find(GetAncestor(window, GA_ROOT));
  return moved != state().dotsPerInch.end() ? moved->second : screenDotsPerInch();
}

// The per-monitor forms of two calls, from Windows 10 on; the system's resolution before.
int systemMetric(int index, HWND window) {
  static const auto forDpi = reinterpret_cast<int(WINAPI*)(int, UINT)>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi")));
  return forDpi ? forDpi(index, static_cast<UINT>(dotsPerInchOf(window))) : GetSystemMetrics(index);
}

void adjustFrame(RECT& frame, HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  static const auto forDpi =
      reinterpret_cast<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(reinterpret_cast<void*>(
          GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  if (forDpi)
    forDpi(&frame, style, FALSE, extended, static_cast<UINT>(dotsPerInchOf(window)));
  else
    AdjustWindowRectEx(&frame, style, FALSE, extended);
}

// Made once: asking the system for a context at every measurement is slow under Wine.
HDC measuringContext() {
  if (!state().measuring) state().measuring = CreateCompatibleDC(nullptr);
  return state().measuring;
}
Handle handleOf(HWND window) { return reinterpret_cast<Handle>(window); }

std::wstring toWide(const std::string& utf8) { return win32::wide(utf8).value_or(L"?"); }
std::string toUtf8(const std::wstring& utf16) { return win32::narrow(utf16).value_or("?"); }

HFONT fontFor(const Font& font) {
  const std::wstring face = toWide(font.face);
  const std::wstring key = face + L"/" + std::to_wstring(font.pixelSize);
  auto& cache = state().fontCache;
  if (const auto known = cache.find(key); known != cache.end()) return known->second;
  // A negative height asks for the character height in pixels, as the design gives it.
  const HFONT created = CreateFontW(-font.pixelSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
  return cache.emplace(key, created).first->second;
}

std::wstring windowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool isButtonOfStyle(HWND window, LONG style) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return lstrcmpiW(name, L"Button") == 0 &&
         (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) == style;
}

// A window or group box that receives the focus itself passes it on to the control of its
// window that had it last, at first the first tab stop.
bool passFocusOn(HWND receiver) {
  const auto restore = state().focusToRestore.find(GetAncestor(receiver, GA_ROOT));
  if (restore == state().focusToRestore.end() || !IsWindow(restore->second) ||
      restore->second == receiver)
    return false;
  SetFocus(restore->second);
  return true;
}

// What a window or group box does with its children's notifications and colours.
LRESULT handleChildMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
        const auto click = state().clicks.find(reinterpret_cast<HWND>(lParam));
        if (click != state().clicks.end()) {
          const auto clicked = click->second;  // the handler may change the map
          clicked();
        }
      }
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(state().face);
    default:
      handled = false;
      return 0;
  }
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = handleChildMessage(message, wParam, lParam, handled);
  if (handled) return result;
  switch (message) {
    case WM_GETMINMAXINFO: {
      const auto fixed = state().fixedSizes.find(window);
      if (fixed != state().fixedSizes.end()) {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = limits->ptMaxTrackSize = {fixed->second.cx, fixed->second.cy};
        limits->ptMaxSize = {fixed->second.cx, fixed->second.cy};
        return 0;
      }
      break;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Only a control that can hold the focus is remembered, never a group box.
        if (HWND focus = GetFocus(); focus && IsChild(window, focus) && state().arrows.count(focus))
          state().focusToRestore[window] = focus;
      } else if (passFocusOn(window)) {
        return 0;
      }
      break;
    case WM_SETFOCUS:
      passFocusOn(window);
      return 0;
    case WM_DPICHANGED: {
      // Moved to a screen of another resolution: laid out anew there, at the place suggested.
      const auto changed = state().resolutionChanges.find(window);
      if (changed == state().resolutionChanges.end()) break;
      state().dotsPerInch[window] = HIWORD(wParam);
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      const auto follow = changed->second;
      follow(HIWORD(wParam), suggested->left, suggested->top);
      // The controls moved, and the group box never erases its inside: the whole window is
      // drawn again, or the old layout stays on screen beside the new one.
      RedrawWindow(window, nullptr, nullptr,
                   RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
      return 0;
    }
    case WM_DESTROY:
      if (window == state().mainWindow && state().looping) PostQuitMessage(0);
      state().fixedSizes.erase(window);
      state().focusToRestore.erase(window);
      state().dotsPerInch.erase(window);
      state().resolutionChanges.erase(window);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK forwardingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS && passFocusOn(window)) return 0;
  bool handled = false;
  const LRESULT result = handleChildMessage(message, wParam, lParam, handled);
  return handled ? result
                 : CallWindowProcW(state().groupBoxProcedure, window, message, wParam, lParam);
}

// The keys the window's rules give a meaning of their own, before the dialog manager sees them:
// the arrows move the focus in tab order, and Enter clicks only a focused push button.
bool handleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
    return false;
  HWND focus = GetFocus();
  switch (message.wParam) {
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP: {
      const auto arrow = state().arrows.find(focus);
      if (arrow == state().arrows.end()) return false;
      const bool forward = message.wParam == VK_RIGHT || message.wParam == VK_DOWN;
      return arrow->second(forward ? Arrow::Forward : Arrow::Back);
    }
    case VK_RETURN:
      // The dialog manager shows the focused push button as the default one.
      if (state().clicks.count(focus) &&
          (isButtonOfStyle(focus, BS_PUSHBUTTON) || isButtonOfStyle(focus, BS_DEFPUSHBUTTON)))
        SendMessageW(focus, BM_CLICK, 0, 0);
      return true;  // no default button: Enter does nothing elsewhere
    default:
      return false;
  }
}

// The window's own keys first, then the dialog manager's Tab, Shift+Tab and Space.
void dispatch(MSG& message) {
  HWND window = state().mainWindow;
  if (window && (message.hwnd == window || IsChild(window, message.hwnd))) {
    if (handleKey(message)) return;
    if (IsDialogMessageW(window, &message)) return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void registerWindowClass() {
  state().face = GetSysColorBrush(COLOR_BTNFACE);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = formProcedure;
  windowClass.hInstance = state().instance;
  // The program's one icon, a resource of the executable.
  windowClass.hIcon = LoadIconW(state().instance, MAKEINTRESOURCEW(1));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(state().instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
}

// How the program was asked to start: minimised without activation, maximised, or normally.
int startRequest() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

// The common dialogs are loaded when the Open dialog is first asked for, not at every start.
template <class Function>
Function* commonDialogs(const char* name) {
  static const HMODULE library = LoadLibraryW(L"comdlg32.dll");
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// How the dialog ended: a name, a cancel (no error at all), or a failure, such as a name longer
// than the buffer or one the dialog cannot take apart.
OpenDialogResult::Outcome openDialog(OPENFILENAMEW* dialog) {
  using Outcome = OpenDialogResult::Outcome;
  static const auto run = commonDialogs<BOOL WINAPI(OPENFILENAMEW*)>("GetOpenFileNameW");
  static const auto error = commonDialogs<DWORD WINAPI()>("CommDlgExtendedError");
  if (!run || !error) return Outcome::Unrepresentable;
  if (run(dialog)) return Outcome::Chosen;
  return error() == 0 ? Outcome::Cancelled : Outcome::Unrepresentable;
}

}  // namespace

// Windows puts no limit on a process's handles that a program meets, and the file layer's
// DescriptorReserve holds none there.
DescriptorNeeds descriptorNeeds() { return {}; }

void start(char*) {
  // The manifest asks for the themed controls and declares that the window scales itself.
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  state().instance = GetModuleHandleW(nullptr);
  registerWindowClass();
}

void stop() {
  msaa::stop();
  if (state().measuring) DeleteDC(std::exchange(state().measuring, nullptr));
  for (const auto& [key, font] : state().fontCache) DeleteObject(font);
  state().fontCache.clear();
}

std::string executablePath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return toUtf8(path);
}

std::string lowerCase(const std::string& utf8) {
  std::wstring text = toWide(utf8);
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return toUtf8(text);
}

int screenDotsPerInch() {
  const HDC screen = GetDC(nullptr);
  const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dotsPerInch;
}

// Installed when the system gives that very face for the name, not a substitute.
bool faceInstalled(const std::string& face) {
  const std::wstring wanted = toWide(face);
  const HDC context = measuringContext();
  const HGDIOBJ previous = SelectObject(context, fontFor({face, 11}));
  wchar_t given[LF_FACESIZE] = {};
  GetTextFaceW(context, LF_FACESIZE, given);
  SelectObject(context, previous);
  return lstrcmpiW(given, wanted.c_str()) == 0;
}

std::string systemFace() {
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  return toUtf8(font.lfFaceName);
}

void setApplicationIcon(const char* const*) {}  // the icon resource is the same picture

void setDesktopEntry(const std::string&) {}  // the taskbar ties the window to the executable

int runMessageLoop() {
  state().looping = true;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) dispatch(message);
  state().looping = false;
  return static_cast<int>(message.wParam);
}

void processMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) dispatch(message);
}

Handle create(Kind kind, Handle parent, const Appearance& appearance) {
  // Some controls of the design overlap by a line (a button's last row is the next one's first):
  // clipped to their siblings, that line is the same whichever control's paint comes first.
  // Each is made with its caption and place, and given its font before it is ever drawn.
  const auto child = [&](const wchar_t* className, DWORD style, DWORD extendedStyle = 0) {
    const HWND made = CreateWindowExW(
        extendedStyle, className, toWide(appearance.caption).c_str(),
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, appearance.left, appearance.top,
        appearance.width, appearance.height, hwnd(parent), nullptr, state().instance, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(appearance.font)), FALSE);
    return made;
  };
  switch (kind) {
    case Kind::Window: {
      // A sizing border, a system menu, a minimise and a maximise box; the size itself is fixed.
      const HWND window = CreateWindowExW(
          WS_EX_CONTROLPARENT, kWindowClass, L"",
          WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
          state().instance, nullptr);
      if (!state().mainWindow) state().mainWindow = window;
      return handleOf(window);
    }
    case Kind::GroupBox: {
      // Its controls sit inside it: it hands their clicks and colours on, and Tab goes into it.
      const HWND group = child(L"BUTTON", BS_GROUPBOX, WS_EX_CONTROLPARENT);
      state().groupBoxProcedure = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(group, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(forwardingProcedure)));
      return handleOf(group);
    }
    case Kind::Label:
      return handleOf(child(L"STATIC", SS_LEFT | SS_NOPREFIX));
    // Made as tab stops, as they stay: a later change of style is another round trip.
    case Kind::Button:
      return handleOf(child(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP));
    case Kind::CheckBox:
      return handleOf(child(L"BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP));
  }
  return nullptr;
}

void destroy(Handle window) {
  std::erase_if(state().clicks,
                [&](const auto& entry) { return IsChild(hwnd(window), entry.first); });
  std::erase_if(state().arrows,
                [&](const auto& entry) { return IsChild(hwnd(window), entry.first); });
  if (IsWindow(hwnd(window))) DestroyWindow(hwnd(window));
  if (state().mainWindow == hwnd(window)) state().mainWindow = nullptr;
}

std::string caption(Handle control) { return toUtf8(windowText(hwnd(control))); }

void setCaption(Handle control, const std::string& caption) {
  SetWindowTextW(hwnd(control), toWide(caption).c_str());
}

// A control not yet on the screen is drawn when its window shows: it asks for no drawing before.
void setBounds(Handle control, int left, int top, int width, int height) {
  const UINT redraw = IsWindowVisible(hwnd(control)) ? 0 : SWP_NOREDRAW;
  SetWindowPos(hwnd(control), nullptr, left, top, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE | redraw);
}

void placeWindow(Handle window, int left, int top, int width, int height) {
  RECT frame{0, 0, width, height};
  adjustFrame(frame, hwnd(window));
  SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  state().fixedSizes[hwnd(window)] = size;
  SetWindowPos(hwnd(window), nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // At another resolution the frame may not be the one the system gave for it (Wine keeps the
  // system's): the client area is measured, and the frame fitted around it once.
  if (!state().dotsPerInch.count(hwnd(window))) return;
  RECT client{};
  GetClientRect(hwnd(window), &client);
  if (client.right == width && client.bottom == height) return;
  size.cx += width - client.right;
  size.cy += height - client.bottom;
  state().fixedSizes[hwnd(window)] = size;
  SetWindowPos(hwnd(window), nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void onResolutionChange(Handle window, std::function<void(int, int, int)> changed) {
  state().resolutionChanges[hwnd(window)] = std::move(changed);
}

void setFont(Handle control, const Font& font) {
  SendMessageW(hwnd(control), WM_SETFONT, reinterpret_cast<WPARAM>(fontFor(font)),
               IsWindowVisible(hwnd(control)));
}

void setEnabled(Handle control, bool enabled) { EnableWindow(hwnd(control), enabled); }

bool isEnabled(Handle control) { return IsWindowEnabled(hwnd(control)); }

bool isChecked(Handle control) {
  return SendMessageW(hwnd(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void setFocusKind(Handle control, Focus focus) {
  const LONG style = GetWindowLongW(hwnd(control), GWL_STYLE);
  const LONG wanted = focus == Focus::TabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
  if (wanted != style) SetWindowLongW(hwnd(control), GWL_STYLE, wanted);
}

void setFocus(Handle control) {
  const HWND window = GetAncestor(hwnd(control), GA_ROOT);
  state().focusToRestore[window] = hwnd(control);
  // A window not yet shown passes the focus on as it is activated; asking now would activate it
  // before its time, a round trip to the window system.
  if (IsWindowVisible(window)) SetFocus(hwnd(control));
}

// The dialog manager's Tab order is the windows' z-order: each control goes behind the one
// before it.
void setTabChain(const std::vector<Handle>& chain) {
  for (std::size_t i = 1; i < chain.size(); ++i) {
    if (GetParent(hwnd(chain[i])) != GetParent(hwnd(chain[i - 1]))) continue;
    // Made in that order, most already are: a move is a round trip to the window system.
    if (GetWindow(hwnd(chain[i - 1]), GW_HWNDNEXT) == hwnd(chain[i])) continue;
    SetWindowPos(hwnd(chain[i]), hwnd(chain[i - 1]), 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void setAccessibleName(Handle control, const std::string& name) {
  msaa::texts(hwnd(control)).name = toWide(name);
}

void setAccessibleDescription(Handle control, const std::string& description) {
  msaa::texts(hwnd(control)).description = toWide(description);
}

void setAccessibleValueName(Handle control, const std::string& name) {
  msaa::Texts& texts = msaa::texts(hwnd(control));
  texts.name = toWide(name);
  texts.captionIsValue = true;
}

void onClick(Handle control, std::function<void()> clicked) {
  state().clicks[hwnd(control)] = std::move(clicked);
}

void onArrow(Handle control, std::function<bool(Arrow)> pressed) {
  state().arrows[hwnd(control)] = std::move(pressed);
}

Size checkBoxSize(Handle checkBox) {
  const HWND box = hwnd(checkBox);
  const HDC context = GetDC(box);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
  const HGDIOBJ previous = SelectObject(context, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring text = windowText(box);
  SIZE extent{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(box, context);
  // The box, the gap the system leaves after it, and the caption with its margins.
  return {systemMetric(SM_CXMENUCHECK, box) + 12 + extent.cx,
          std::max<int>(systemMetric(SM_CYMENUCHECK, box), extent.cy)};
}

Size textSize(const Font& font, const std::string& text) {
  const HDC context = measuringContext();
  const HGDIOBJ previous = SelectObject(context, fontFor(font));
  const std::wstring wideText = toWide(text);
  SIZE extent{};
  GetTextExtentPoint32W(context, wideText.c_str(), static_cast<int>(wideText.size()), &extent);
  if (wideText.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    extent.cy = metrics.tmHeight;
  }
  SelectObject(context, previous);
  return {extent.cx, extent.cy};
}

void show(Handle window) {
  ShowWindow(hwnd(window), startRequest());
  UpdateWindow(hwnd(window));
}

void showMessageBox(const std::string& title, const std::string& text, Icon icon) {
  const UINT kind = MB_OK | (icon == Icon::Stop ? MB_ICONSTOP : 0);
  MessageBoxW(state().mainWindow, toWide(text).c_str(), toWide(title).c_str(), kind);
}

OpenDialogResult runOpenDialog(Handle owner, const std::string& lastName) {
  // The name box starts with the full name chosen last.
  std::wstring name(kNameBuffer, L'\0');
  lstrcpynW(name.data(), toWide(lastName).c_str(), kNameBuffer);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd(owner);
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = kNameBuffer;
  // No filter, title or initial folder; the read-only box hidden, resizing allowed, and neither
  // the file nor its folder need exist.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (const auto ended = openDialog(&dialog); ended != OpenDialogResult::Outcome::Chosen)
    return {ended, {}};
  name.resize(static_cast<std::size_t>(lstrlenW(name.c_str())));
  // A name with a lone surrogate has no UTF-8 form.
  const auto chosen = win32::narrow(name);
  if (!chosen) return {OpenDialogResult::Outcome::Unrepresentable, {}};
  return {OpenDialogResult::Outcome::Chosen, *chosen};
}

}  // namespace platform::window_backend
