#pragma once

// The temporary file removed when a signal ends the program while a new file is written.

#include <csignal>
#include <string>
#include <utility>
#include <vector>

namespace platform::posix {

// While alive, every signal whose default action ends the process from outside it (INT, TERM,
// HUP, QUIT, PIPE, ALRM, USR1, ...; not the faults a broken program raises on itself) removes
// the temporary file it names and then ends the program by the same signal, as its default
// action would. Signals its starter ignored stay ignored (nohup). Made before the temporary file
// and told its name once it exists: until then the signals wait, blocked, so that none leaves a
// file it did not know of. Gone, it puts the starter's actions back, and a signal that came
// meanwhile takes its own.
class InterruptCleanup {
 public:
  explicit InterruptCleanup(int folder);
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup&) = delete;
  InterruptCleanup& operator=(const InterruptCleanup&) = delete;

  // The temporary file now exists in the folder under this name.
  void temporaryCreated(const std::string& name);

 private:
  std::vector<std::pair<int, struct sigaction>> previous_;
  sigset_t previousMask_;
};

}  // namespace platform::posix
