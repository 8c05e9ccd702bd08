#pragma once

// The region switch of the window: its two releases, the switch itself and where each one's time
// table lies.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/byte_file.h"
#include "rom/releases.h"

namespace rom {

// The two releases the window's check box turns between, the one its region label starts on
// first. A release the table gains beyond these is the command line's alone.
inline constexpr std::array kWindowReleases{*releaseLettered('U'), *releaseLettered('E')};
// The region label's two captions.
inline constexpr std::string_view kRegionU = kWindowReleases[0].label;
inline constexpr std::string_view kRegionE = kWindowReleases[1].label;

// The check box's caption, the two releases by their letters: "ROM U/ ROM E".
std::string regionSwitchCaption();

// The region the switch turns to from the one shown.
std::string switchedRegion(std::string_view regionName);

// The offset of the named region's time table; nothing for a name of neither region. Names
// match exactly, case included.
std::optional<std::int64_t> timeTableOffset(std::string_view regionName);

// Positions the ROM file at a time table's offset and checks the positioning; no offset (a
// region of neither name) positions nothing.
void seekTimeTableAt(platform::ByteFile& file, std::optional<std::int64_t> offset);

}  // namespace rom
