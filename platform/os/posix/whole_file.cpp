/*
 * Loads a whole file into memory through the syscall wrappers, 64 KiB at a time until a read
 * returns 0, and turns a failed open or read into an EInOutError.
 */
#include "platform/os/whole_file.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/core/exceptions.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/syscalls.h"

namespace platform {

std::vector<std::uint8_t> readWholeFile(const std::string& fileName) {
  const int fd = syscalls::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(codeForOpenErrno(errno, fileName));
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  while (true) {
    const auto count = syscalls::read(fd, chunk, sizeof chunk);
    if (count < 0) {
      // Saved first because close() may overwrite errno; the bytes read so far are dropped.
      const int error = errno;
      syscalls::close(fd);
      throw EInOutError(codeForErrno(error));
    }
    if (count == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  syscalls::close(fd);
  return bytes;
}

}  // namespace platform
