// The bare Win32 window the program is measured against: the same 28 controls, fonts and
// places, made directly with CreateWindowExW, and no logic at all; themed by the program's own
// manifest, as the program is.

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

namespace {

// A negative height asks for the character height without internal leading, where a positive one
// would set the height of the whole cell.
HFONT font(int pixels) {
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     L"DejaVu Sans");
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Queues WM_QUIT, for which GetMessageW returns 0, and so ends the loop in main.
  if (message == WM_DESTROY) PostQuitMessage(0);
  if (message == WM_CTLCOLORSTATIC)
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  return DefWindowProcW(window, message, wParam, lParam);
}

// Places are relative to the parent's client area. The control uses the font without owning it, so
// the font must outlive the control.
HWND control(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int left, int top,
             int width, int height, HFONT face) {
  HWND made = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, left, top, width,
                              height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(face), FALSE);
  return made;
}

}  // namespace

int main() {
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // A class background may be a system colour index plus one in place of a brush; the added one
  // keeps index 0 apart from null.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"Baseline";
  RegisterClassW(&windowClass);
  const DWORD style =
      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // This is the client area wanted. AdjustWindowRect grows it outwards, making left and top
  // negative, so the full size is right minus left and bottom minus top.
  RECT frame{0, 0, 361, 257};
  AdjustWindowRect(&frame, style, FALSE);
  HWND window =
      CreateWindowExW(0, L"Baseline", L"Vellmark", style, 301, 245, frame.right - frame.left,
                      frame.bottom - frame.top, nullptr, nullptr, windowClass.hInstance, nullptr);
  // The pixel sizes that the Qt window computes at a text height of 13, from 8 and 14 points.
  const HFONT small = font(11), large = font(19);
  HWND group = control(window, L"BUTTON", L"Time (sec)", BS_GROUPBOX, 0, 0, 361, 257, small);
  const wchar_t* levels[] = {L"Level 1", L"Level 2", L"Level 3",
                             L"Level 4", L"Level 5", L"Level 6"};
  for (int level = 0; level < 6; ++level) {
    const int top = 24 + 24 * level;
    control(group, L"STATIC", levels[level], SS_LEFT, 40, top, 68, 22, large);
    control(group, L"BUTTON", L"<", BS_PUSHBUTTON | WS_TABSTOP, 152, top, 33, 25, small);
    control(group, L"STATIC", L"5", SS_LEFT, 208, top, 16, 26, large);
    control(group, L"BUTTON", L">", BS_PUSHBUTTON | WS_TABSTOP, 264, top, 33, 25, small);
  }
  control(group, L"BUTTON", L"Open ROM...", BS_PUSHBUTTON | WS_TABSTOP, 32, 216, 89, 25, small);
  EnableWindow(control(group, L"BUTTON", L"Save ROM", BS_PUSHBUTTON, 128, 216, 89, 25, small),
               FALSE);
  control(group, L"BUTTON", L"About...", BS_PUSHBUTTON | WS_TABSTOP, 224, 216, 89, 25, small);
  control(group, L"BUTTON", L"ROM U/ ROM E", BS_AUTOCHECKBOX | WS_TABSTOP, 40, 184, 97, 17, small);
  control(group, L"STATIC", L"Marble Madness (U)", SS_LEFT, 184, 185, 109, 13, small);
  // The window was created without WS_VISIBLE, so it first appears with its controls already made.
  ShowWindow(window, SW_SHOWNORMAL);
  MSG message;
  // Zero means WM_QUIT and -1 an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A message handled here, such as a keyboard move between controls, has already been
    // dispatched and must not be sent again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
