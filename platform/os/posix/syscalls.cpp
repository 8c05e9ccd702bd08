// The file system calls, retried when a signal interrupts them.

#include "platform/os/posix/syscalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::syscalls {
namespace {

// Thin wrappers hand their system call as a lambda to one loop, which repeats it while it fails
// with EINTR. Any other result goes straight back, with errno as the call left it for the caller
// to read.
template <class Call>
auto retryOnSignal(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

}  // namespace

int open(const char* path, int flags, mode_t mode) {
  return retryOnSignal([&] { return ::open(path, flags, mode); });
}

// Takes no mode, so the flags must not include O_CREAT, which needs one.
int openat(int folder, const char* path, int flags) {
  return retryOnSignal([&] { return ::openat(folder, path, flags); });
}

off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

ssize_t read(int fd, void* buffer, std::size_t count) {
  return retryOnSignal([&] { return ::read(fd, buffer, count); });
}

// Only a failed call is repeated: a short count is returned as it is, and the caller must loop to
// write the rest.
ssize_t write(int fd, const void* buffer, std::size_t count) {
  return retryOnSignal([&] { return ::write(fd, buffer, count); });
}

// Writes at the given offset without moving the descriptor's own position.
ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) {
  return retryOnSignal([&] { return ::pwrite(fd, buffer, count, offset); });
}

int ftruncate(int fd, off_t size) {
  return retryOnSignal([&] { return ::ftruncate(fd, size); });
}

// Not retried: after EINTR the descriptor is already released on Linux.
int close(int fd) { return ::close(fd); }

}  // namespace platform::syscalls
