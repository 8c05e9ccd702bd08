// ByteFile on POSIX systems: open(2) with O_RDWR (or O_RDONLY) and no O_CREAT, O_TRUNC or lock,
// or, guarded, openat(2) in the folder a walk of the name's links reaches; lseek; read and write
// of one byte, pwrite of the table, read of a chunk; ftruncate; fstat and, on Linux, fstatfs.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/file_backend.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/output_place.h"
#include "platform/os/posix/syscalls.h"

namespace platform::file_backend {
namespace {

int descriptor(Handle handle) { return static_cast<int>(handle); }

// Opened for its state alone: nothing is read or written through it.
#ifdef O_PATH
constexpr int kStateOnly = O_PATH;
#else
constexpr int kStateOnly = O_RDONLY | O_NONBLOCK;
#endif

// Reading only, a FIFO with no writer would block the open for ever; it opens at once, and its
// positioning fails. Regular files read as ever.
int openMode(Access access) { return access == Access::ReadOnly ? O_RDONLY | O_NONBLOCK : O_RDWR; }

// The file systems whose files the kernel makes up as they are read, and acts on as they are
// written: no ROM is there, and writing one is a command to the kernel.
bool onPseudoFileSystem(int fd) {
#ifdef __linux__
  constexpr decltype(statfs::f_type) kPseudo[] = {
      PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEBUGFS_MAGIC,  TRACEFS_MAGIC, SECURITYFS_MAGIC,
      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, BPF_FS_MAGIC,   SELINUX_MAGIC, SMACK_MAGIC,
      EFIVARFS_MAGIC,     PSTOREFS_MAGIC,      BINFMTFS_MAGIC, NSFS_MAGIC,
      0x62656570,  // configfs
      0x65735543,  // fusectl
  };
  struct statfs system {};
  return ::fstatfs(fd, &system) == 0 &&
         std::find(std::begin(kPseudo), std::end(kPseudo), system.f_type) != std::end(kPseudo);
#else
  (void)fd;
  return false;
#endif
}

// Opens the last part a walk reached: a folder, or a file in a pseudo file system, for its state
// only; a link of /proc's as the kernel follows it; anything else as itself, never a link put in
// its place since it was looked at.
int openLastPart(posix::LastPart& last, Access access) {
  const int folder = last.folder.get();
  const std::string& name = last.name;
  if (name.empty() || name == ".") return last.folder.release();
  if (!last.exists) return (errno = ENOENT, -1);
  const int mode = openMode(access) | O_CLOEXEC;
  if (name == ".." || S_ISDIR(last.info.st_mode))
    return ::openat(folder, name.c_str(), kStateOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (S_ISLNK(last.info.st_mode)) return syscalls::openat(folder, name.c_str(), mode);
  if (onPseudoFileSystem(folder))
    return ::openat(folder, name.c_str(), kStateOnly | O_NOFOLLOW | O_CLOEXEC);
  return syscalls::openat(folder, name.c_str(), mode | O_NOFOLLOW);
}

}  // namespace

int open(const std::string& fileName, Access access, Handle& handle) {
  const int fd = syscalls::open(fileName.c_str(), openMode(access) | O_CLOEXEC);
  if (fd < 0) return codeForOpenErrno(errno, fileName);
  handle = fd;
  return 0;
}

int openGuarded(const std::string& fileName, Access access, Handle& handle) {
  try {
    posix::LastPart last = posix::walkToLastPart(fileName);
    const int fd = openLastPart(last, access);
    if (fd < 0) return codeForErrno(errno);
    handle = fd;
    return 0;
  } catch (const EInOutError& error) {
    return error.errorCode();
  }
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

int writeAt(Handle handle, std::int64_t offset, std::span<const std::uint8_t> bytes,
            std::size_t& written) {
  const auto count = syscalls::pwrite(descriptor(handle), bytes.data(), bytes.size(), offset);
  if (count < 0) return codeForErrno(errno);
  written = static_cast<std::size_t>(count);
  return count == 0 && !bytes.empty() ? kDiskFull : 0;
}

int resize(Handle handle, std::int64_t size) {
  return syscalls::ftruncate(descriptor(handle), size) == 0 ? 0 : codeForErrno(errno);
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
  const bool pseudo = onPseudoFileSystem(descriptor(handle));
  state.regular = S_ISREG(info.st_mode) && !pseudo;
  state.folderOrPseudoFile = S_ISDIR(info.st_mode) || pseudo;
  state.pipe = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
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
