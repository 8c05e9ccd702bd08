// Descriptors held back on POSIX: opens of /dev/null, closed when the program needs them.

#include "platform/os/descriptor_reserve.h"

#include <fcntl.h>

#include "platform/os/posix/syscalls.h"

namespace platform {
namespace {

int keptFree = 0;

}  // namespace

DescriptorReserve::DescriptorReserve(int count) : count_(count) { restore(); }

DescriptorReserve::~DescriptorReserve() { release(); }

void DescriptorReserve::release() {
  for (const int fd : held_) syscalls::close(fd);
  held_.clear();
}

void DescriptorReserve::restore() {
  while (static_cast<int>(held_.size()) < count_) {
    const int fd = syscalls::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    held_.push_back(fd);
  }
}

bool DescriptorReserve::complete() const { return static_cast<int>(held_.size()) == count_; }

void keepDescriptorsFree(int count) { keptFree = count; }

int descriptorsKeptFree() { return keptFree; }

}  // namespace platform
