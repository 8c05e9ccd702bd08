/*
 * Writes byte vectors to files through raw descriptors, turning system error numbers into
 * EInOutError codes, and compares two names by the file they reach.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_codes.h"
#include "platform/exceptions.h"
#include "platform/io_codes.h"
#include "platform/syscalls.h"

namespace platform {

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  // O_EXCL makes the existence test and the creation one step, so a file appearing meanwhile is
  // not overwritten.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  const int fd = syscalls::open(fileName.c_str(), flags, 0666);
  if (fd < 0 && errno == EEXIST && !replace) return false;
  if (fd < 0) throw EInOutError(codeForOpenErrno(errno, fileName));

  int failure = 0;
  for (std::size_t done = 0; done < bytes.size() && failure == 0;) {
    // A write may take only part: of 10 bytes, a count of 4 makes the next call offer the
    // remaining 6.
    const auto count = syscalls::write(fd, bytes.data() + done, bytes.size() - done);
    if (count > 0) done += static_cast<std::size_t>(count);
    failure = count == 0 ? kDiskFull : count < 0 ? codeForErrno(errno) : 0;
  }
  // A close error counts only if no write failed, so the first failure is reported.
  if (syscalls::close(fd) != 0 && failure == 0) failure = codeForErrno(errno);
  if (failure != 0) {
    ::unlink(fileName.c_str());
    throw EInOutError(failure);
  }
  return true;
}

bool isSameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
