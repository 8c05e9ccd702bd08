#pragma once

// The CRC-32, MD5 and SHA-1 of a whole file and of one stretch of it, from one reading.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/os/byte_file.h"
#include "platform/os/crc32.h"
#include "platform/os/digest.h"

namespace platform {

struct Hashes {
  std::uint32_t crc32 = 0;
  std::vector<std::uint8_t> md5;
  std::vector<std::uint8_t> sha1;
};

// The bytes from `from` up to, not including, `to`.
struct ByteRange {
  std::uint64_t from;
  std::uint64_t to;
};

struct FileHashes {
  Hashes whole;
  std::optional<Hashes> part;  // of the range asked for, as much of it as the file holds
};

// Reads the open file once from its start to its end, a page-aligned chunk at a time, for the
// hashes of all of it and, when asked, of `part`: the memory taken does not grow with the file.
// Each hash takes the chunks on a thread of its own while the next is read. A failed read
// raises EInOutError.
FileHashes hashOpenFile(ByteFile& file, std::optional<ByteRange> part);

}  // namespace platform
