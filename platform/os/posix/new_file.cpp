#include "platform/os/new_file.h"
#include "platform/os/file_name.h"
#include "platform/os/process_start.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/interrupt_cleanup.h"
#include "platform/os/posix/syscalls.h"

namespace platform {
namespace {

// 0 when every byte went out, else the code of the failure.
int writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const auto count = syscalls::write(fd, bytes + done, size - done);
    if (count < 0) return codeForErrno(errno);
    if (count == 0) return kDiskFull;
    done += static_cast<std::size_t>(count);
  }
  return 0;
}

// The file a name finally leads to, through any symbolic links: a patch is written there, as cp
// and the shell's redirection write, and the link stays a link.
std::string finalTarget(const std::string& fileName) {
  std::string name = fileName;
  for (int hop = 0; hop < 40; ++hop) {
    char target[4096];
    const auto length = ::readlink(name.c_str(), target, sizeof target);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) return name;
    const std::string next(target, static_cast<std::size_t>(length));
    name = next.starts_with('/') ? next : folderOf(name) + next;
  }
  return name;
}

// A new file of our own in the folder, created exclusively; its name is short and relative to
// the folder, so that any name the system takes for the target works.
int createTemporary(int folder, std::string& temporary, const std::string& fileName) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = ".vellmark-" + std::to_string(random() % 1000000000) + ".tmp";
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) throw EInOutError(codeForOpenErrno(errno, fileName));
      return fd;
    }
  }
  throw EInOutError(codeForErrno(EEXIST));
}

// A replaced file keeps its mode, and its owner and group where the system allows, as cp keeps
// them when it writes over a file.
void keepModeOf(int folder, const std::string& name, int fd) {
  struct stat old {};
  if (::fstatat(folder, name.c_str(), &old, 0) != 0 || !S_ISREG(old.st_mode)) return;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither may be given away: the new file stays the caller's.
  }
  ::fchmod(fd, old.st_mode & 07777);
}

// Moves the temporary file to the name; without `replace` never over an existing file, also where
// the file system has no RENAME_NOREPLACE (EINVAL): there a hard link, which never replaces.
// 0 when moved, EEXIST when the name was taken, else the failure's errno.
int moveIntoPlace(int folder, const std::string& temporary, const std::string& name, bool replace) {
  if (::renameat2(folder, temporary.c_str(), folder, name.c_str(),
                  replace ? 0 : RENAME_NOREPLACE) == 0)
    return 0;
  if (replace || errno != EINVAL) return errno;
  if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  return 0;
}

}  // namespace

OutputKind outputKind(const std::string& fileName) {
  // Nothing is ever created among the system's devices.
  const std::string target = finalTarget(fileName);
  if (target.starts_with("/dev/") || target.starts_with("/proc/")) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return OutputKind::NotAFile;
  }
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return OutputKind::Missing;
  return S_ISREG(info.st_mode) ? OutputKind::RegularFile : OutputKind::NotAFile;
}

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  if (!replace && outputKind(fileName) != OutputKind::Missing) return false;
  const std::string target = finalTarget(fileName);
  const std::string folderName = folderOf(target), name = fileNameOf(target);
  const int folder = syscalls::open(folderName.empty() ? "." : folderName.c_str(),
                                    O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) throw EInOutError(codeForOpenErrno(errno, target));
  int failure = 0;
  bool replaced = false;
  {
    // An interrupted write leaves the old file and no temporary one.
    posix::InterruptCleanup cleanup(folder);
    std::string temporary;
    int fd = -1;
    try {
      fd = createTemporary(folder, temporary, target);
    } catch (...) {
      syscalls::close(folder);
      throw;
    }
    cleanup.temporaryCreated(temporary);
    if (replace) keepModeOf(folder, name, fd);
    failure = writeAll(fd, bytes.data(), bytes.size());
    if (failure == 0 && ::fsync(fd) != 0) failure = codeForErrno(errno);
    if (syscalls::close(fd) != 0 && failure == 0) failure = codeForErrno(errno);
    replaced = failure == 0;
    if (replaced) {
      const int moved = moveIntoPlace(folder, temporary, name, replace);
      if (moved != 0) {
        replaced = false;
        if (replace || moved != EEXIST) failure = codeForErrno(moved);
      }
    }
    if (!replaced) ::unlinkat(folder, temporary.c_str(), 0);
  }
  syscalls::close(folder);
  if (failure != 0) throw EInOutError(failure);
  return replaced;
}

void writeStandardOutput(const std::string& bytes) {
  if (standardOutputWasClosed()) throw EInOutError(codeForErrno(EBADF));
  const int failure =
      writeAll(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (failure != 0) throw EInOutError(failure);
}

// Text is bytes here.
void writeStandardOutputText(const std::string& text) { writeStandardOutput(text); }

void writeStandardErrorText(const std::string& text) {
  writeAll(STDERR_FILENO, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool standardOutputIsFile(const std::string& fileName) {
  struct stat output {
  }, file{};
  return ::fstat(STDOUT_FILENO, &output) == 0 && ::stat(fileName.c_str(), &file) == 0 &&
         output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

bool isSameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
