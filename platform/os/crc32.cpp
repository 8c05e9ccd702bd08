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

std::uint32_t crc32Joined(std::uint32_t first, std::uint32_t second, std::int64_t secondSize) {
  // z_off_t is 32 bits on Windows: enough for the parts of a ROM this is asked about.
  return static_cast<std::uint32_t>(
      ::crc32_combine(first, second, static_cast<z_off_t>(secondSize)));
}

}  // namespace platform
