#pragma once

// The temporary file removed when Ctrl+C, Ctrl+Break or the console's closing ends the program.

#include <string>

namespace platform::win32 {

// While alive, Ctrl+C, Ctrl+Break and the closing of the console remove the temporary file it
// knows of and end the program with STATUS_CONTROL_C_EXIT, as the console's own handling ends it
// (a Ctrl+C its starter disabled stays disabled). The handler runs on a thread of its own: the
// temporary file is made, moved into place or removed only while it is locked out, so that it
// never deletes a file being moved, nor misses one just made.
class InterruptCleanup {
 public:
  InterruptCleanup();
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  void lock();
  void unlock();
  // While locked: the temporary file now exists under this name, or (empty) no longer does.
  void temporaryIs(const std::wstring& name);
};

}  // namespace platform::win32
