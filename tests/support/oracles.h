#pragma once

// What the program must hold, written down apart from its code: where each release keeps its
// time table, and the project's version.

#include <cstddef>

namespace testing_support {

inline constexpr std::size_t kTableOffsetU = 9022;
inline constexpr std::size_t kTableOffsetE = 8993;
inline constexpr const char* kVersion = "1.00";

// The game's cartridge and the program ROM CRC-32s of its clean dumps, as the public cartridge
// databases give them.
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kProgramRomSize = 128 * 1024;
inline constexpr unsigned kCleanCrc32U = 0x09874777, kCleanCrc32E = 0x51BF28AF;

}  // namespace testing_support
