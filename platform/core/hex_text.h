#pragma once

// Bytes and CRC-32s written in hexadecimal, as the hash lists show them.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

enum class Letters { Upper, Lower };

// Bytes in hexadecimal, two digits each; a CRC-32 as its value is written, high byte first.
std::string hexText(std::span<const std::uint8_t> bytes, Letters letters);
std::string crc32Text(std::uint32_t crc, Letters letters);

}  // namespace platform
