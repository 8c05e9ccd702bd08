#include "platform/os/posix/interrupt_cleanup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

namespace platform::posix {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// What the handler removes, prepared beforehand: it may only call unlinkat and raise.
int temporaryFolder = -1;
char temporaryName[64];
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
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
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
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
}

InterruptCleanup::~InterruptCleanup() {
  const sigset_t ending = endingSignals();
  ::sigprocmask(SIG_BLOCK, &ending, nullptr);
  temporaryExists = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
    ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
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
