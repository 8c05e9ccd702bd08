// The byte-addressed file over the system's file backend: each call one operation, its failure
// kept for check().

#include "platform/os/byte_file.h"

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/descriptor_reserve.h"
#include "platform/os/file_name.h"

namespace platform {

ByteFile::~ByteFile() { release(); }

void ByteFile::assign(std::string fileName) {
  release();
  fileName_ = std::move(fileName);
}

void ByteFile::reset(file_backend::Access access) { open(access, file_backend::open); }

void ByteFile::resetGuarded(file_backend::Access access) {
  open(access, file_backend::openGuarded);
}

// Both resets come here, differing only in the backend function. The old handle is closed before
// the new open, and a failure of that close is not kept.
void ByteFile::open(file_backend::Access access, OpenCall call) {
  release();
  // What the rest of the process must keep free is held while the file opens, so that a
  // successful open never takes the last of it.
  const DescriptorReserve keptFree(descriptorsKeptFree());
  if (!keptFree.complete()) return fail(kTooManyOpenFiles);
  fail(call(fileName_, access, handle_));
}

void ByteFile::resetFile(file_backend::Access access) {
  // Needed before the device test, whose early return would otherwise leave the previous file
  // open.
  release();
  if (namesADevice(fileName_)) return fail(kFileAccessDenied);
  reset(access);
  if (!isOpen()) return;
  file_backend::FileState opened;
  // The open handle is asked, not the name, so the answer is about the very file that was opened.
  const int failure = file_backend::state(handle_, opened);
  if (failure == 0 && opened.regular) return;
  release();
  fail(failure != 0 ? failure : kFileAccessDenied);
}

void ByteFile::seek(std::int64_t offset) {
  // A success passes 0, which fail() ignores: an earlier failure stays pending through later
  // successes, while a later failure replaces it.
  fail(isOpen() ? file_backend::seek(handle_, offset) : kFileNotOpen);
}

void ByteFile::read(std::uint8_t& buffer) {
  fail(isOpen() ? file_backend::read(handle_, buffer) : kFileNotOpen);
}

void ByteFile::write(const std::uint8_t& buffer) {
  fail(isOpen() ? file_backend::write(handle_, buffer) : kFileNotOpen);
}

std::size_t ByteFile::writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  // A short write is no failure here: if the system takes 6 of 10 bytes, 6 is returned and the
  // caller must write the rest.
  fail(isOpen() ? file_backend::writeAt(handle_, offset, bytes, written) : kFileNotOpen);
  return written;
}

void ByteFile::resize(std::int64_t size) {
  fail(isOpen() ? file_backend::resize(handle_, size) : kFileNotOpen);
}

std::size_t ByteFile::readChunk(std::span<std::uint8_t> buffer) {
  std::size_t count = 0;
  fail(isOpen() ? file_backend::readChunk(handle_, buffer, count) : kFileNotOpen);
  return count;
}

file_backend::FileState ByteFile::state() {
  file_backend::FileState state;
  fail(isOpen() ? file_backend::state(handle_, state) : kFileNotOpen);
  return state;
}

void ByteFile::checkNamed() {
  fail(isOpen() ? file_backend::checkNamed(handle_, fileName_) : kFileNotOpen);
}

void ByteFile::check() {
  if (pending_ == 0) return;
  const int errorCode = pending_;
  // Cleared before the throw, so the next check() does not raise the same failure again.
  pending_ = 0;
  throw EInOutError(errorCode);
}

void ByteFile::close() { fail(release()); }

int ByteFile::release() {
  const int failure = isOpen() ? file_backend::close(handle_) : 0;
  // The handle is forgotten even when the close fails, so no descriptor is closed twice and the
  // destructor does nothing after close().
  handle_ = file_backend::kClosed;
  return failure;
}

}  // namespace platform
