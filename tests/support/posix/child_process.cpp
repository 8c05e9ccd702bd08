// Child processes for tests on POSIX: fork, and setuid to nobody when root.

#include "tests/support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kChildFailed = 255;

}  // namespace

int runInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    int result = kChildFailed;
    // An exception must not climb into the child's copy of the test runner, so it ends here as
    // 255. _exit then skips the exit handlers and the stdio buffers inherited from the parent.
    try {
      result = body();
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildFailed;
}

bool dropPrivileges() {
  // The groups go first: once setuid has given up root, they could no longer be changed. A process
  // that is not root passes unchanged.
  return ::geteuid() != 0 ||
         (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
}

int runUnprivileged(const std::function<int()>& body) {
  return runInChild([&] { return dropPrivileges() ? body() : kChildFailed; });
}

}  // namespace testing_support
