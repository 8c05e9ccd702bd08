#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/byte_file.h"

namespace rom {

// The two releases, named exactly as the region label shows them.
inline constexpr std::string_view kRegionU = "Marble Madness (U)";
inline constexpr std::string_view kRegionE = "Marble Madness (E)";

// Where each release keeps its six level times. The (E) table lies 29 bytes before the (U) one.
inline constexpr std::int64_t kTimeTableOffsetU = 0x233E;  // 9022
inline constexpr std::int64_t kTimeTableOffsetE = 0x2321;  // 8993

// The region the switch turns to from the one shown.
std::string switchedRegion(std::string_view regionName);

// The offset of the named region's time table; nothing for a name of neither region. Names
// match exactly, case included.
std::optional<std::int64_t> timeTableOffset(std::string_view regionName);

// Positions the ROM file at the time table of the named region and checks the positioning; a
// name of neither region positions nothing.
void seekTimeTable(platform::ByteFile& file, std::string_view regionName);

}  // namespace rom
