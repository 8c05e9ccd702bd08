#pragma once

// The byte-addressed file Open ROM and Save ROM use, opened in place, and the failure each
// operation leaves pending.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/os/file_backend.h"

namespace platform {

// A file of one-byte records, opened in place for reading and writing. Each operation goes
// straight to the operating system and leaves its failure pending; check() raises it.
class ByteFile {
 public:
  ByteFile() = default;
  ~ByteFile();
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // Binds the variable to a name; whatever file it held is released and it is not open.
  void assign(std::string fileName);
  // Opens the bound file, which must exist, for reading and writing (or only reading), locking
  // out no one.
  void reset(file_backend::Access access = file_backend::Access::ReadWrite);
  // The same by file_backend::openGuarded, for a name from the command line.
  void resetGuarded(file_backend::Access access);
  // As reset(), but only a file of bytes: a name the system keeps for a device is not opened, and
  // a device, a pipe or a folder that opens is closed again. Either fails as refused access and
  // leaves the variable not open, as any open that fails does.
  void resetFile(file_backend::Access access = file_backend::Access::ReadWrite);
  // Positions at a byte offset from the start; beyond the end is accepted.
  void seek(std::int64_t offset);
  void read(std::uint8_t& buffer);
  void write(const std::uint8_t& buffer);
  // Writes the bytes at a byte offset in one call; returns how many the system took.
  std::size_t writeAt(std::int64_t offset, std::span<const std::uint8_t> bytes);
  void resize(std::int64_t size);
  // Reads on from the position as many bytes as the system gives at once, at most the buffer's
  // size; returns how many, 0 at the end of the file or on a failure.
  std::size_t readChunk(std::span<std::uint8_t> buffer);
  // What the system says of the open file now; a default state on a failure.
  file_backend::FileState state();
  // Fails with "File not found" when the bound name no longer leads to the open file.
  void checkNamed();

  // Raises EInOutError for the pending failure, if any, and clears it.
  void check();

  bool isOpen() const { return handle_ != file_backend::kClosed; }
  // Closes the file, leaving a failure of the close pending. The window never closes its ROM;
  // a command that ends with it does, to learn of a late write error.
  void close();

 private:
  using OpenCall = int (*)(const std::string&, file_backend::Access, file_backend::Handle&);
  void open(file_backend::Access access, OpenCall call);
  // Closes whatever file is open; the close's failure is returned, not left pending.
  int release();
  void fail(int errorCode) {
    if (errorCode != 0) pending_ = errorCode;
  }

  std::string fileName_;
  file_backend::Handle handle_ = file_backend::kClosed;
  int pending_ = 0;
};

}  // namespace platform
