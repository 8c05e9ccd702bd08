#pragma once

// What info --json prints of the ROMs and patches it read.

#include <span>
#include <string>
#include <variant>

#include "cli/patch_report.h"
#include "cli/rom_report.h"

namespace cli {

// What info found in one file: a ROM, or a patch.
using InfoFacts = std::variant<RomFacts, PatchFacts>;

// What info --json prints: a JSON array of one object per file, its keys those the man page
// lists as stable. A name that is not UTF-8 has U+FFFD in place of each byte that does not fit.
std::string infoJson(std::span<const InfoFacts> files);

}  // namespace cli
