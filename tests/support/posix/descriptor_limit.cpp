// The open-file limit lowered for a test on POSIX, and the descriptors left free under it.

#include "tests/support/descriptor_limit.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace testing_support {

int freeDescriptors() {
  std::vector<int> taken;
  for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
  for (const int fd : taken) ::close(fd);
  return static_cast<int>(taken.size());
}

DescriptorLimit::DescriptorLimit(int free) {
  ::getrlimit(RLIMIT_NOFILE, &usual_);
  // The lowest limit that leaves that many, counted up from the lowest free descriptor, below
  // which none is free: each step up frees at most one more.
  const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(lowest);
  rlimit lowered = usual_;
  lowered.rlim_cur = static_cast<rlim_t>(lowest);
  ::setrlimit(RLIMIT_NOFILE, &lowered);
  while (freeDescriptors() < free && lowered.rlim_cur < usual_.rlim_cur) {
    ++lowered.rlim_cur;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
}

DescriptorLimit::~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &usual_); }

}  // namespace testing_support
