#pragma once

// MD5 and SHA-1, by each system's own library.

#include <array>
#include <cstdint>
#include <span>

namespace platform {

using Md5 = std::array<std::uint8_t, 16>;
using Sha1 = std::array<std::uint8_t, 20>;

// The MD5 and SHA-1 of some bytes, by the system's own library.
Md5 md5(std::span<const std::uint8_t> bytes);
Sha1 sha1(std::span<const std::uint8_t> bytes);

}  // namespace platform
