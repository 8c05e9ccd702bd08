// Bytes and CRC-32s in hexadecimal.

#include "platform/core/hex_text.h"

#include <cstdio>

namespace platform {

std::string hexText(std::span<const std::uint8_t> bytes, Letters letters) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    // Room for two digits and the null snprintf adds; a byte never needs more.
    char pair[3];
    std::snprintf(pair, sizeof pair, letters == Letters::Upper ? "%02X" : "%02x", byte);
    text += pair;
  }
  return text;
}

std::string crc32Text(std::uint32_t crc, Letters letters) {
  // Shifting fixes the order whatever the machine's own: 0xCBF43926 becomes CB F4 39 26, and 0x2A
  // keeps its zeros as 0000002A.
  const std::uint8_t bytes[] = {
      static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
      static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
  return hexText(bytes, letters);
}

}  // namespace platform
