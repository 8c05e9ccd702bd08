// The process's start on POSIX: closed standard descriptors opened on /dev/null, and SIGXFSZ
// ignored.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/os/posix/syscalls.h"
#include "platform/os/process_start.h"

namespace platform {

namespace {

bool closedAtStart[3] = {};

}  // namespace

void startProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    closedAtStart[fd] = true;
    // The lowest free descriptor is the closed one.
    if (syscalls::open("/dev/null", O_RDWR) != fd) ::_exit(127);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}

bool standardStreamWasClosed(int stream) {
  return stream >= 0 && stream <= 2 && closedAtStart[stream];
}

}  // namespace platform
