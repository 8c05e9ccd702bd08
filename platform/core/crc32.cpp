/*
 * Computes a CRC-32 one byte at a time from a table built at compile time.
 */
#include "platform/core/crc32.h"

#include <array>

namespace platform {
namespace {

// The reflected polynomial 0x04C11DB7, one entry per byte value.
constexpr std::array<std::uint32_t, 256> kTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t value = 0; value < table.size(); ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
    table[value] = crc;
  }
  return table;
}();

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous) {
  // Inverting takes back the final inversion of an earlier call, so pieces add up to one pass; the
  // default 0 becomes the all-ones start.
  std::uint32_t crc = ~previous;
  for (const std::uint8_t byte : bytes) crc = (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
  return ~crc;
}

}  // namespace platform
