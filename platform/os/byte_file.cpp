#include "platform/os/byte_file.h"

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"

namespace platform {

ByteFile::~ByteFile() { close(); }

void ByteFile::assign(std::string fileName) {
  close();
  fileName_ = std::move(fileName);
}

void ByteFile::reset(file_backend::Access access) {
  close();
  fail(file_backend::open(fileName_, access, handle_));
}

void ByteFile::seek(std::int64_t offset) {
  fail(isOpen() ? file_backend::seek(handle_, offset) : kFileNotOpen);
}

void ByteFile::read(std::uint8_t& buffer) {
  fail(isOpen() ? file_backend::read(handle_, buffer) : kFileNotOpen);
}

void ByteFile::write(const std::uint8_t& buffer) {
  fail(isOpen() ? file_backend::write(handle_, buffer) : kFileNotOpen);
}

void ByteFile::check() {
  if (pending_ == 0) return;
  const int errorCode = pending_;
  pending_ = 0;
  throw EInOutError(errorCode);
}

void ByteFile::close() {
  if (isOpen()) file_backend::close(handle_);
  handle_ = file_backend::kClosed;
}

}  // namespace platform
