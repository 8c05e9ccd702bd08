#pragma once

// What info --json prints of a patch.

#include "cli/json_parts.h"
#include "cli/patch_report.h"

namespace cli {

// The patch's object, its keys those the man page lists as stable for its kind.
json patchJson(const PatchFacts& facts);

}  // namespace cli
