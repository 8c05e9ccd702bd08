#pragma once

// A patch read from its start, a chunk at a time, through its one open file: bytes taken one by
// one or passed over, never beyond a limit, and the CRC-32 of its bytes up to a chosen end.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/read_buffer.h"
#include "platform/os/byte_file.h"
#include "platform/os/crc32.h"
#include "rom/patch_inspection.h"

namespace rom {

class PatchStream {
 public:
  // The patch of `size` bytes open in `file`, read from its start; the CRC-32 covers its bytes
  // before `crcEnd`. `format` names the patch's format when it is broken.
  PatchStream(platform::ByteFile& file, std::string_view format, std::int64_t size,
              std::int64_t crcEnd);

  // Where the bytes taken must end, and why the patch is broken when they would go on.
  void limit(std::uint64_t end, std::string why);
  std::uint64_t left() const { return limit_ - at_; }
  std::uint64_t at() const { return at_; }

  std::uint8_t byte();
  // Takes the format's mark, which the patch must start with.
  void mark(std::string_view magic);
  // Passes over `count` bytes, at most those left.
  void skip(std::uint64_t count);
  // Reads on to the patch's end, so that the CRC-32 covers all it should.
  void drain();
  std::uint32_t crc32() const { return crc_.value(); }

  [[noreturn]] void broken(const std::string& why) const { throw BrokenPatch(format_, why); }

 private:
  // Reads the next chunk; the patch must hold it.
  void fill();

  platform::ByteFile& file_;
  std::string_view format_;
  std::uint64_t size_, crcEnd_;
  std::uint64_t at_ = 0, limit_;
  std::string why_;
  platform::ReadBuffer chunk_{64 * 1024};
  std::uint64_t chunkStart_ = 0;  // where the chunk's first byte lies in the patch
  std::size_t chunkSize_ = 0;
  platform::Crc32 crc_;
};

// A little-endian 32-bit number from four bytes.
std::uint32_t littleEndian32(const std::uint8_t* bytes);

}  // namespace rom
