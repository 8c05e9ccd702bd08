/*
 * Reads and writes a file one byte at a time, holding errors back instead of throwing at once.
 * Operations hand a failure to fail() as a code, and check() throws the pending one, so a caller
 * must call check() to learn that a step went wrong.
 */
#include "platform/byte_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/errno_codes.h"
#include "platform/exceptions.h"
#include "platform/io_codes.h"
#include "platform/syscalls.h"

namespace platform {

ByteFile::~ByteFile() { close(); }

void ByteFile::assign(std::string fileName) {
  close();
  fileName_ = std::move(fileName);
}

void ByteFile::reset() {
  close();
  // Without O_CREAT a missing file is an error, and the file must allow both reading and writing.
  const int fd = syscalls::open(fileName_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    fail(codeForOpenErrno(errno, fileName_));
    return;
  }
  fd_ = fd;
}

void ByteFile::seek(std::int64_t offset) {
  if (!isOpen()) return fail(kFileNotOpen);
  if (syscalls::lseek(fd_, offset, SEEK_SET) < 0) fail(codeForErrno(errno));
}

void ByteFile::read(std::uint8_t& buffer) {
  if (!isOpen()) return fail(kFileNotOpen);
  const auto count = syscalls::read(fd_, &buffer, 1);
  // Zero bytes means the end of the file; the buffer then keeps its old value.
  if (count == 0) fail(kReadBeyondEndOfFile);
  if (count < 0) fail(codeForErrno(errno));
}

void ByteFile::write(const std::uint8_t& buffer) {
  if (!isOpen()) return fail(kFileNotOpen);
  const auto count = syscalls::write(fd_, &buffer, 1);
  if (count == 0) fail(kDiskFull);
  if (count < 0) fail(codeForErrno(errno));
}

void ByteFile::check() {
  if (pending_ == 0) return;
  const int errorCode = pending_;
  // Cleared before the throw, so the next check() does not raise the same error again.
  pending_ = 0;
  throw EInOutError(errorCode);
}

void ByteFile::close() {
  if (isOpen()) syscalls::close(fd_);
  fd_ = -1;
}

}  // namespace platform
