#pragma once

// What info tells of a BPS or IPS patch.

#include <cstdint>
#include <string>

#include "platform/os/byte_file.h"
#include "rom/patch_formats.h"
#include "rom/patch_inspection.h"

namespace cli {

// What info tells of one patch.
struct PatchFacts {
  std::string name;  // as given
  std::int64_t size = 0;
  const rom::PatchFormat* format = nullptr;
  rom::PatchInspection inspection;
};

// What the patch of that format, of `size` bytes, open in `file`, does. Raises what the
// inspection raises.
PatchFacts patchFacts(std::string name, platform::ByteFile& file, std::int64_t size,
                      const rom::PatchFormat& format);

// "headerless", "behind a trainer" and the like: where a ROM's program ROM lies, as the reports
// say it beside a table.
std::string placeText(rom::ProgramPlace place);

// What info prints of a patch, a "label: value" line each: its kind and size; for BPS its source
// and target, the source's release when it is a known clean dump and where the source holds its
// program ROM, the six times at that release's table and the bytes it changes elsewhere; for IPS
// its records and the six times at each table they write into.
std::string patchReport(const PatchFacts& facts);

}  // namespace cli
