// vellmark-cli.exe on a console: names reach it as characters, and Ctrl+C or Ctrl+Break while a
// patch is written leaves the old patch and no temporary file.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cli/tests/folder_names.h"
#include "cli/tests/win32/cli_process.h"
#include "platform/os/win32/wide_text.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

BOOL WINAPI outliveTheEvent(DWORD) { return TRUE; }

// A console of this program's own, shared by the programs it starts; this program outlives the
// console events it sends them.
class OnAConsole : public testing::Test {
 protected:
  void SetUp() override {
    if (GetConsoleWindow() == nullptr) {
      FreeConsole();
      ASSERT_TRUE(AllocConsole()) << GetLastError();
    }
    SetConsoleCtrlHandler(outliveTheEvent, TRUE);
  }
};

TEST_F(OnAConsole, NamesReachTheConsoleAsCharacters) {
  TempFolder folder;
  const auto missing = folder.file("caf\xC3\xA9 \xE2\x98\x85.nes");
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE) << GetLastError();
  const auto result = cli_testing::cli({"show", missing}, screen);
  EXPECT_EQ(result.status, 1u);
  const std::wstring expected =
      L"vellmark-cli: " + platform::win32::wide(missing).value() + L": File not found.";
  std::wstring shown(expected.size(), L'?');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown.data(), static_cast<DWORD>(shown.size()),
                                          COORD{0, 0}, &read));
  EXPECT_EQ(shown, expected);
  // The line ended: the cursor is at the start of the row after it.
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
  EXPECT_EQ(info.dwCursorPosition.X, 0);
  EXPECT_EQ(info.dwCursorPosition.Y, static_cast<SHORT>(expected.size() / info.dwSize.X + 1));
  CloseHandle(screen);
}

// Runs vellmark-cli.exe as this program's debuggee and holds its writing thread where it would
// flush the patch's temporary file, as a slow disk would; `interrupt` then runs, and the program
// goes on without that thread. Returns its exit code.
DWORD heldAtFlush(const std::vector<std::string>& arguments, DWORD flags,
                  const std::function<void(DWORD)>& interrupt) {
  std::wstring line = cli_testing::commandLine(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE,
                      DEBUG_ONLY_THIS_PROCESS | flags, nullptr, nullptr, &startup, &process))
    return 9999;
  // A system library lies at the same address in every process.
  auto* const flush = reinterpret_cast<BYTE*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "FlushFileBuffers"));
  const BYTE breakpoint = 0xCC;
  SIZE_T count = 0;
  bool armed = false;
  DWORD exitCode = 9998;
  for (bool running = true; running;) {
    DEBUG_EVENT event{};
    if (!WaitForDebugEvent(&event, 30000)) {
      ADD_FAILURE() << "vellmark-cli.exe did not end";
      TerminateProcess(process.hProcess, 9997);
      continue;
    }
    DWORD answer = DBG_CONTINUE;
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT) {
      CloseHandle(event.u.CreateProcessInfo.hFile);
    } else if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT) {
      CloseHandle(event.u.LoadDll.hFile);
      BYTE first = 0;
      if (!armed && ReadProcessMemory(process.hProcess, flush, &first, 1, &count) &&
          first == *flush)
        armed = WriteProcessMemory(process.hProcess, flush, &breakpoint, 1, &count);
    } else if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
      const auto& record = event.u.Exception.ExceptionRecord;
      if (record.ExceptionCode == EXCEPTION_BREAKPOINT && record.ExceptionAddress == flush) {
        // A jump to itself: the thread runs on, as signals and console events need, but never
        // gets past the flush.
        const BYTE loop[] = {0xEB, 0xFE};
        WriteProcessMemory(process.hProcess, flush, loop, sizeof loop, &count);
        FlushInstructionCache(process.hProcess, flush, sizeof loop);
        const HANDLE thread =
            OpenThread(THREAD_GET_CONTEXT | THREAD_SET_CONTEXT, FALSE, event.dwThreadId);
        CONTEXT context{};
        context.ContextFlags = CONTEXT_CONTROL;
        GetThreadContext(thread, &context);
        context.Rip = reinterpret_cast<DWORD64>(flush);
        SetThreadContext(thread, &context);
        CloseHandle(thread);
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
        interrupt(process.dwProcessId);
        continue;
      }
      // Ctrl+C and Ctrl+Break reach a debugger first: passed on, they reach the program.
      if (record.ExceptionCode != EXCEPTION_BREAKPOINT) answer = DBG_EXCEPTION_NOT_HANDLED;
    } else if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT) {
      exitCode = event.u.ExitProcess.dwExitCode;
      running = false;
    }
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, answer);
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return exitCode;
}

// Ctrl+C goes to every program on the console, Ctrl+Break to a process group of its own. Wine
// generates only Ctrl+C: a row it cannot generate says so.
TEST_F(OnAConsole, AConsoleEventLeavesTheOldPatchAndNoTemporaryFile) {
  const Bytes old{'o', 'l', 'd'};
  const struct {
    const char* name;
    DWORD event;
    DWORD flags;
  } cases[] = {
      {"Ctrl+C", CTRL_C_EVENT, 0},
      {"Ctrl+Break", CTRL_BREAK_EVENT, CREATE_NEW_PROCESS_GROUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const auto rom = folder.write("rom.nes", testing_support::romOfLayout(4));
    const auto patchFile = folder.write("out.ips", old);
    bool generated = false;
    std::vector<std::string> whenHeld;
    const DWORD exitCode = heldAtFlush(
        {"patch", rom, "9", "9", "9", "9", "9", "9", "-o", patchFile, "--force"}, c.flags,
        [&](DWORD process) {
          whenHeld = namesIn(folder);
          const DWORD group = c.flags & CREATE_NEW_PROCESS_GROUP ? process : 0;
          generated = GenerateConsoleCtrlEvent(c.event, group);
          if (!generated) {
            std::printf("%s cannot be generated here (error %lu)\n", c.name, GetLastError());
            const HANDLE held = OpenProcess(PROCESS_TERMINATE, FALSE, process);
            TerminateProcess(held, 1);
            CloseHandle(held);
          }
        });
    ASSERT_EQ(whenHeld.size(), 3u) << "no temporary file beside the patch when held";
    // Named after the patch, so that one left behind tells what it was.
    EXPECT_TRUE(whenHeld.front().starts_with(".out.ips.vellmark-")) << whenHeld.front();
    if (!generated && c.event == CTRL_BREAK_EVENT) continue;
    EXPECT_TRUE(generated);
    EXPECT_EQ(exitCode, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
    EXPECT_EQ(readAll(patchFile), old);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"out.ips", "rom.nes"}));
  }
}

}  // namespace
