#pragma once

// The file calls ByteFile makes, one system call each (retried only when a signal interrupts
// it), so that every operation costs exactly the call it names.

#include <sys/types.h>

#include <cstddef>

namespace platform::syscalls {

int open(const char* path, int flags, mode_t mode = 0);
int openat(int folder, const char* path, int flags);
off_t lseek(int fd, off_t offset, int whence);
ssize_t read(int fd, void* buffer, std::size_t count);
ssize_t write(int fd, const void* buffer, std::size_t count);
ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset);
int ftruncate(int fd, off_t size);
int close(int fd);

}  // namespace platform::syscalls
