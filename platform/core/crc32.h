#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The CRC-32 of ISO-HDLC, as zip, PNG and the ROM patch formats use it: "123456789" gives
// 0xCBF43926. `previous` continues a CRC over more bytes.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t previous = 0);

}  // namespace platform
