#include <fcntl.h>

#include "platform/os/descriptor_reserve.h"
#include "platform/os/posix/syscalls.h"

namespace platform {

DescriptorReserve::DescriptorReserve() { restore(); }

DescriptorReserve::~DescriptorReserve() { release(); }

void DescriptorReserve::release() {
  if (fd_ >= 0) syscalls::close(fd_);
  fd_ = -1;
}

void DescriptorReserve::restore() {
  if (fd_ < 0) fd_ = syscalls::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

}  // namespace platform
