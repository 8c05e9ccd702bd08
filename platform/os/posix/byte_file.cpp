// ByteFile on POSIX systems: open(2) with O_RDWR (or O_RDONLY) and no O_CREAT, O_TRUNC or lock;
// lseek; read and write of one byte, read of a chunk; fstat.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/io_codes.h"
#include "platform/os/file_backend.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/syscalls.h"

namespace platform::file_backend {
namespace {

int descriptor(Handle handle) { return static_cast<int>(handle); }

}  // namespace

int open(const std::string& fileName, Access access, Handle& handle) {
  // Reading only, a FIFO with no writer would block the open for ever; it opens at once, and its
  // positioning fails. Regular files read as ever.
  const int mode = access == Access::ReadOnly ? O_RDONLY | O_NONBLOCK : O_RDWR;
  const int fd = syscalls::open(fileName.c_str(), mode | O_CLOEXEC);
  if (fd < 0) return codeForOpenErrno(errno, fileName);
  handle = fd;
  return 0;
}

int seek(Handle handle, std::int64_t offset) {
  return syscalls::lseek(descriptor(handle), offset, SEEK_SET) < 0 ? codeForErrno(errno) : 0;
}

int read(Handle handle, std::uint8_t& buffer) {
  const auto count = syscalls::read(descriptor(handle), &buffer, 1);
  return count < 0 ? codeForErrno(errno) : count == 0 ? kReadBeyondEndOfFile : 0;
}

int write(Handle handle, const std::uint8_t& buffer) {
  const auto count = syscalls::write(descriptor(handle), &buffer, 1);
  return count < 0 ? codeForErrno(errno) : count == 0 ? kDiskFull : 0;
}

int readChunk(Handle handle, std::span<std::uint8_t> buffer, std::size_t& count) {
  const auto got = syscalls::read(descriptor(handle), buffer.data(), buffer.size());
  if (got < 0) return codeForErrno(errno);
  count = static_cast<std::size_t>(got);
  return 0;
}

int state(Handle handle, FileState& state) {
  struct stat info {};
  if (::fstat(descriptor(handle), &info) != 0) return codeForErrno(errno);
  state.regular = S_ISREG(info.st_mode);
  state.size = info.st_size;
  state.changeTime = std::int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec;
  return 0;
}

int checkNamed(Handle handle, const std::string& fileName) {
  struct stat opened {
  }, named{};
  if (::fstat(descriptor(handle), &opened) != 0) return codeForErrno(errno);
  if (opened.st_nlink == 0) return kFileNotFound;
  // The name is looked up as the open looked it up, through any links.
  if (::stat(fileName.c_str(), &named) != 0)
    return errno == ENOENT || errno == ENOTDIR ? kFileNotFound : codeForErrno(errno);
  return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino ? 0 : kFileNotFound;
}

int close(Handle handle) {
  return syscalls::close(descriptor(handle)) == 0 ? 0 : codeForErrno(errno);
}

}  // namespace platform::file_backend
