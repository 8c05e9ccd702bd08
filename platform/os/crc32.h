#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The CRC-32 of ISO-HDLC, as zip, PNG and the ROM patch formats use it ("123456789" gives
// 0xCBF43926), taken by zlib. Bytes may come in pieces of any size: the value is the same.
class Crc32 {
 public:
  void update(std::span<const std::uint8_t> bytes);
  std::uint32_t value() const { return value_; }

 private:
  std::uint32_t value_ = 0;
};

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

// The CRC-32 of two runs of bytes one after the other, from the CRC-32 of each and the second's
// size (below 2 GiB): what a file's CRC-32 is from its parts' without their bytes.
std::uint32_t crc32Joined(std::uint32_t first, std::uint32_t second, std::int64_t secondSize);

}  // namespace platform
