// New files on Linux: a temporary file beside the target, renamed into place with renameat2, and
// what a name for one leads to.

#include "platform/os/new_file.h"
#include "platform/os/process_start.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/posix/errno_codes.h"
#include "platform/os/posix/file_attributes.h"
#include "platform/os/posix/interrupt_cleanup.h"
#include "platform/os/posix/output_place.h"
#include "platform/os/posix/syscalls.h"

namespace platform {
namespace {

// One file whatever its names: the same device and inode.
bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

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

// The temporary file's name carries the target's, so that one left behind (by SIGKILL, say) tells
// what it was: .NAME.vellmark-NUMBER.tmp, NAME cut short, at a whole UTF-8 character, to fit.
std::string temporaryNameFor(const std::string& name, std::uint64_t number) {
  const std::string tail = ".vellmark-" + std::to_string(number % 1000000000) + ".tmp";
  std::size_t kept = std::min(name.size(), std::size_t{255} - 1 - tail.size());
  while (kept > 0 && kept < name.size() && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80)
    --kept;
  return "." + name.substr(0, kept) + tail;
}

// A new file of our own in the folder, created exclusively; its name is relative to the folder,
// so that any name the system takes for the target works.
int createTemporary(int folder, std::string& temporary, const std::string& name) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = temporaryNameFor(name, random());
    const int fd =
        ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) throw EInOutError(codeForErrno(errno));
      return fd;
    }
  }
  throw EInOutError(codeForErrno(EEXIST));
}

// Moves the temporary file to the name; without `replace` never over an existing file: with
// Linux's RENAME_NOREPLACE, and where the system or the file system has none (EINVAL), with a
// hard link, which never replaces. 0 when moved, EEXIST when the name was taken, else the
// failure's errno.
int moveIntoPlace(int folder, const std::string& temporary, const std::string& name, bool replace) {
  if (replace) return ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0 ? 0 : errno;
#ifdef RENAME_NOREPLACE
  if (::renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
#endif
  if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0) return errno;
  ::unlinkat(folder, temporary.c_str(), 0);
  return 0;
}

}  // namespace

OutputKind outputKind(const std::string& fileName) { return posix::findOutputPlace(fileName).kind; }

bool writeNewFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                  bool replace) {
  const posix::OutputPlace place = posix::findOutputPlace(fileName);
  if (place.kind == OutputKind::NotAFile) throw EInOutError(kFileAccessDenied);
  if (!replace && place.kind != OutputKind::Missing) return false;
  const int folder = place.folder.get();
  const std::string& name = place.name;
  int failure = 0;
  bool replaced = false;
  // An interrupted write leaves the old file and no temporary one.
  posix::InterruptCleanup cleanup(folder);
  std::string temporary;
  const int fd = createTemporary(folder, temporary, name);
  cleanup.temporaryCreated(temporary);
  if (place.kind == OutputKind::RegularFile) posix::keepAttributes(folder, name, fd);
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
  if (failure != 0) throw EInOutError(failure);
  return replaced;
}

std::optional<Stream> streamNamed(const std::string& fileName) {
  try {
    if (const auto stream = posix::findOutputPlace(fileName).stream) return stream;
  } catch (const EInOutError&) {
    // Not a stream: what the name leads to is told when it is written.
  }
  if (streamIsFile(kStandardOutputStream, fileName)) return kStandardOutputStream;
  return std::nullopt;
}

bool isTerminal(Stream stream) { return ::isatty(stream) == 1; }

bool streamIsFile(Stream stream, const std::string& fileName) {
  struct stat output {
  }, file{};
  return ::fstat(stream, &output) == 0 && ::stat(fileName.c_str(), &file) == 0 &&
         sameFile(output, file);
}

bool streamIsAmong(Stream stream, const std::vector<std::string>& fileNames) {
  struct stat output {};
  if (::fstat(stream, &output) != 0 || !S_ISREG(output.st_mode)) return false;
  return std::any_of(fileNames.begin(), fileNames.end(), [&](const std::string& fileName) {
    struct stat file {};
    return ::stat(fileName.c_str(), &file) == 0 && sameFile(output, file);
  });
}

void writeStream(Stream stream, const std::string& bytes) {
  if (standardStreamWasClosed(stream)) throw EInOutError(codeForErrno(EBADF));
  const int failure =
      writeAll(stream, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (failure != 0) throw EInOutError(failure);
}

// Text is bytes here.
void writeStandardOutputText(const std::string& text) { writeStream(kStandardOutputStream, text); }

void writeStandardErrorText(const std::string& text) {
  writeAll(STDERR_FILENO, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool isSameFile(const std::string& first, const std::string& second) {
  struct stat a {
  }, b{};
  return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && sameFile(a, b);
}

}  // namespace platform
