// What the patch inspection shares between the formats: the refusal of a broken patch, and where
// each release's table lies.

#include "rom/patch_inspection.h"

#include "rom/rom_layout.h"

namespace rom {
BrokenPatch::BrokenPatch(std::string_view format, const std::string& why)
    : std::runtime_error("a broken " + std::string(format) + " patch: " + why) {}

std::int64_t programOffsetAt(ProgramPlace place) {
  const auto header = static_cast<std::int64_t>(kINesHeaderSize);
  switch (place) {
    case ProgramPlace::Headerless:
      return 0;
    case ProgramPlace::BehindTrainer:
      return header + kTrainerSize;
    case ProgramPlace::Headered:
      break;
  }
  return header;
}

TableChange tableOf(const Release& release, ProgramPlace place) {
  RomLayout layout;
  layout.programOffset = programOffsetAt(place);
  return {&release, place, tableOffsetIn(layout, release), {}};
}

}  // namespace rom
