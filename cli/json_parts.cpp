// The values ROMs and patches alike give in info --json.

#include "cli/json_parts.h"

#include <string>

#include "cli/rom_report.h"

namespace cli {

// A string rather than a number, which keeps the leading zeros: 0x1A2B gives "00001a2b".
json crc32Json(std::uint32_t crc) { return crc32Text(crc, Letters::Lower); }

json releaseJson(const rom::Release* release) {
  if (!release) return nullptr;
  // The letter is made a string because a bare char would go into the JSON as a number, 69 for
  // 'E'.
  return {{"letter", std::string(1, release->letter)}, {"name", std::string(release->dumpName)}};
}

json placeJson(rom::ProgramPlace place) {
  switch (place) {
    case rom::ProgramPlace::Headerless:
      return "headerless";
    case rom::ProgramPlace::BehindTrainer:
      return "trainer";
    case rom::ProgramPlace::Headered:
      break;
  }
  return "headered";
}

}  // namespace cli
