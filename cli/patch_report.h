#pragma once

// What info prints of a BPS or IPS patch.

#include <cstdint>
#include <string>

#include "platform/os/byte_file.h"
#include "rom/patch_inspection.h"

namespace cli {

// What info prints of a patch of `size` bytes open in `file`, a "label: value" line each: its
// kind and size; for BPS its source and target, the source's release when it is a known clean
// dump, the six times at that release's table and the bytes it changes elsewhere; for IPS its
// records and the six times at each table they write into. Raises what the inspection raises.
std::string patchReport(platform::ByteFile& file, std::int64_t size, rom::PatchKind kind);

}  // namespace cli
