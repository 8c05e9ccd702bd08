#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/byte_file.h"
#include "rom/releases.h"

namespace rom {

// The region label's two captions: the releases its check box turns between.
inline constexpr std::string_view kRegionU = kReleases[0].label;
inline constexpr std::string_view kRegionE = kReleases[1].label;

// The region the switch turns to from the one shown.
std::string switchedRegion(std::string_view regionName);

// The offset of the named region's time table; nothing for a name of neither region. Names
// match exactly, case included.
std::optional<std::int64_t> timeTableOffset(std::string_view regionName);

// Positions the ROM file at a time table's offset and checks the positioning; no offset (a
// region of neither name) positions nothing.
void seekTimeTableAt(platform::ByteFile& file, std::optional<std::int64_t> offset);

}  // namespace rom
