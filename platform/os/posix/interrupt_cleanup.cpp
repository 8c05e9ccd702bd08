// The temporary file removed when a signal ends the program while a new file is written.

#include "platform/os/posix/interrupt_cleanup.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>

namespace platform::posix {
namespace {

// The signals sent to end a process, whose default action does so: the real-time ones too.
std::vector<int> endingSignalList() {
  std::vector<int> list{SIGHUP,  SIGINT,  SIGQUIT, SIGPIPE, SIGALRM, SIGTERM,
                        SIGUSR1, SIGUSR2, SIGPROF, SIGXCPU, SIGXFSZ, SIGVTALRM};
#ifdef SIGIO
  list.push_back(SIGIO);
#endif
#ifdef SIGPWR
  list.push_back(SIGPWR);
#endif
#ifdef SIGSTKFLT
  list.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) list.push_back(signal);
#endif
  return list;
}

// What the handler removes, prepared beforehand: it may only call unlinkat and raise.
int temporaryFolder = -1;
char temporaryName[NAME_MAX + 1];
volatile sig_atomic_t temporaryExists = 0;

extern "C" void removeTemporaryAndEnd(int signal) {
  if (temporaryExists) ::unlinkat(temporaryFolder, temporaryName, 0);
  ::signal(signal, SIG_DFL);
  // Delivered as soon as the handler returns and the signal is unblocked.
  ::raise(signal);
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : endingSignalList()) sigaddset(&set, signal);
  return set;
}

}  // namespace

InterruptCleanup::InterruptCleanup(int folder) {
  const sigset_t ending = endingSignals();
  ::sigprocmask(SIG_BLOCK, &ending, &previousMask_);
  temporaryFolder = folder;
  temporaryExists = 0;
  struct sigaction action {};
  action.sa_handler = removeTemporaryAndEnd;
  action.sa_mask = ending;  // one ending signal at a time
  for (const int signal : endingSignalList()) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    previous_.emplace_back(signal, previous);
    ::sigaction(signal, &action, nullptr);
  }
}

InterruptCleanup::~InterruptCleanup() {
  const sigset_t ending = endingSignals();
  ::sigprocmask(SIG_BLOCK, &ending, nullptr);
  temporaryExists = 0;
  for (const auto& [signal, previous] : previous_) ::sigaction(signal, &previous, nullptr);
  // A signal that came meanwhile now takes its own action.
  ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

void InterruptCleanup::temporaryCreated(const std::string& name) {
  if (name.size() >= sizeof temporaryName) return;
  std::memcpy(temporaryName, name.c_str(), name.size() + 1);
  temporaryExists = 1;
  ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
}

}  // namespace platform::posix
