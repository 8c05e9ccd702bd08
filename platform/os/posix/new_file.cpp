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

// A new file of our own beside the target, created exclusively with the umask's mode.
int createTemporary(const std::string& fileName, std::string& temporary) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folderOf(fileName) + ".vellmark-" + std::to_string(random() % 1000000000) + ".tmp";
    const int fd = syscalls::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) throw EInOutError(codeForOpenErrno(errno, fileName));
      return fd;
    }
  }
  throw EInOutError(codeForErrno(EEXIST));
}

}  // namespace

OutputKind outputKind(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return OutputKind::Missing;
  return S_ISREG(info.st_mode) ? OutputKind::RegularFile : OutputKind::NotAFile;
}

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  if (!replace && outputKind(fileName) != OutputKind::Missing) return false;
  std::string temporary;
  const int fd = createTemporary(fileName, temporary);
  int failure = writeAll(fd, bytes.data(), bytes.size());
  if (failure == 0 && ::fsync(fd) != 0) failure = codeForErrno(errno);
  if (syscalls::close(fd) != 0 && failure == 0) failure = codeForErrno(errno);
  bool replaced = failure == 0;
  if (replaced) {
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, fileName.c_str(), flags) != 0) {
      replaced = false;
      if (replace || errno != EEXIST) failure = codeForErrno(errno);
    }
  }
  if (!replaced) ::unlink(temporary.c_str());
  if (failure != 0) throw EInOutError(failure);
  return replaced;
}

void writeStandardOutput(const std::string& bytes) {
  if (standardOutputWasClosed()) throw EInOutError(codeForErrno(EBADF));
  const int failure =
      writeAll(STDOUT_FILENO, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (failure != 0) throw EInOutError(failure);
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
