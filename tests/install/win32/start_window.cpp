// Starts the program a Start-menu shortcut names, as the shell does: the shortcut read with
// the shell's own IShellLink, its target started in its working folder. Then waits for that
// program's main window captioned "Vellmark" to be shown, closes it and expects status 0.
//
//   start_window.exe SHORTCUT.lnk   exits 0 when all of that happened, else 1

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

struct Search {
  DWORD process;
  HWND found;
};

// The visible top-level window of that process captioned "Vellmark".
HWND mainWindowOf(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) {
        auto* search = reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        if (owner != search->process || !IsWindowVisible(window) ||
            lstrcmpW(caption, L"Vellmark") != 0)
          return TRUE;
        search->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

struct Target {
  std::wstring program, folder;
};

// What the shortcut starts, as the shell reads it.
bool readShortcut(const wchar_t* name, Target& target) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return false;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  wchar_t program[MAX_PATH] = {}, folder[MAX_PATH] = {};
  const bool read =
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(name, STGM_READ)) &&
      SUCCEEDED(link->GetPath(program, MAX_PATH, nullptr, SLGP_RAWPATH)) &&
      SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH));
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  target = {program, folder};
  return read && *program;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 2) {
    std::fprintf(stderr, "usage: start_window SHORTCUT.lnk\n");
    return 2;
  }
  Target target;
  if (!readShortcut(argv[1], target)) {
    std::fprintf(stderr, "cannot read the shortcut %ls\n", argv[1]);
    return 1;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  std::wstring line = L"\"" + target.program + L"\"";
  if (!CreateProcessW(target.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      target.folder.empty() ? nullptr : target.folder.c_str(), &startup,
                      &started)) {
    std::fprintf(stderr, "cannot start %ls (error %lu)\n", target.program.c_str(), GetLastError());
    return 1;
  }
  CloseHandle(started.hThread);
  const DWORD process = GetProcessId(started.hProcess);
  HWND window = nullptr;
  // A first start under Wine can take several seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!(window = mainWindowOf(process)) && std::chrono::steady_clock::now() < deadline) {
    if (WaitForSingleObject(started.hProcess, 50) == WAIT_OBJECT_0) break;
  }
  if (!window) {
    std::fprintf(stderr, "%ls showed no window captioned Vellmark\n", target.program.c_str());
    TerminateProcess(started.hProcess, 1);
    return 1;
  }
  PostMessageW(window, WM_CLOSE, 0, 0);
  DWORD status = 1;
  if (WaitForSingleObject(started.hProcess, 10000) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(started.hProcess, &status)) {
    std::fprintf(stderr, "%ls did not end after its window was closed\n", target.program.c_str());
    TerminateProcess(started.hProcess, 1);
    return 1;
  }
  if (status != 0)
    std::fprintf(stderr, "%ls ended with status %lu\n", target.program.c_str(), status);
  CloseHandle(started.hProcess);
  std::printf("%ls: window shown, closed, status %lu\n", target.program.c_str(), status);
  return status == 0 ? 0 : 1;
}
