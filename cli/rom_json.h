#pragma once

// What info --json prints of the ROMs it read.

#include <span>
#include <string>

#include "cli/rom_report.h"

namespace cli {

// What info --json prints: a JSON array of one object per ROM, its keys those the man page lists
// as stable. A name that is not UTF-8 has U+FFFD in place of each byte that does not fit.
std::string romsJson(std::span<const RomFacts> roms);

}  // namespace cli
