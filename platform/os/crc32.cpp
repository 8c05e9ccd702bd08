// CRC-32 by zlib.

#include "platform/os/crc32.h"

#include <zlib.h>

namespace platform {

void Crc32::update(std::span<const std::uint8_t> bytes) {
  // zlib takes no bytes at a null address as a request for the initial value.
  if (bytes.empty()) return;
  value_ = static_cast<std::uint32_t>(::crc32_z(value_, bytes.data(), bytes.size()));
}

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  Crc32 crc;
  crc.update(bytes);
  return crc.value();
}

}  // namespace platform
