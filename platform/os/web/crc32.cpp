// CRC-32 (ISO-HDLC) without zlib, which is not built for WebAssembly here: the reflected
// polynomial 0xEDB88320, one table lookup a byte, as zlib's crc32_z gives it.

#include "platform/os/crc32.h"

#include <array>

namespace platform {
namespace {

constexpr std::array<std::uint32_t, 256> kTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < table.size(); ++n) {
    std::uint32_t value = n;
    for (int bit = 0; bit < 8; ++bit) value = value & 1 ? 0xEDB88320u ^ (value >> 1) : value >> 1;
    table[n] = value;
  }
  return table;
}();

}  // namespace

void Crc32::update(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = ~value_;
  for (const std::uint8_t byte : bytes) value = kTable[(value ^ byte) & 0xFF] ^ (value >> 8);
  value_ = ~value;
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  Crc32 crc;
  crc.update(bytes);
  return crc.value();
}

}  // namespace platform
