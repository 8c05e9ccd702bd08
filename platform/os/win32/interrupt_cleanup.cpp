// The temporary file removed when Ctrl+C, Ctrl+Break or the console's closing ends the program.

#include "platform/os/win32/interrupt_cleanup.h"

#include <windows.h>

namespace platform::win32 {
namespace {

SRWLOCK temporaryLock = SRWLOCK_INIT;
// A fixed buffer: the program may end from the handler, with nothing left to destroy.
wchar_t temporaryName[32768];
bool temporaryExists = false;

BOOL WINAPI removeTemporaryAndEnd(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  // Never released: the writer must not go on to move the file or report anything.
  AcquireSRWLockExclusive(&temporaryLock);
  if (temporaryExists) DeleteFileW(temporaryName);
  ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

InterruptCleanup::InterruptCleanup() { SetConsoleCtrlHandler(removeTemporaryAndEnd, TRUE); }

InterruptCleanup::~InterruptCleanup() {
  lock();
  temporaryExists = false;
  unlock();
  SetConsoleCtrlHandler(removeTemporaryAndEnd, FALSE);
}

void InterruptCleanup::lock() { AcquireSRWLockExclusive(&temporaryLock); }

void InterruptCleanup::unlock() { ReleaseSRWLockExclusive(&temporaryLock); }

void InterruptCleanup::temporaryIs(const std::wstring& name) {
  temporaryExists = !name.empty() && name.size() < std::size(temporaryName);
  if (temporaryExists) temporaryName[name.copy(temporaryName, name.size())] = L'\0';
}

}  // namespace platform::win32
