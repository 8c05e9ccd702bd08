// The region switch, the check box's caption and each region's time table offset.

#include "rom/region.h"

namespace rom {

std::string regionSwitchCaption() {
  return "ROM " + std::string(1, kWindowReleases[0].letter) + "/ ROM " +
         std::string(1, kWindowReleases[1].letter);
}

std::string switchedRegion(std::string_view regionName) {
  return std::string(regionName == kRegionE ? kRegionU : kRegionE);
}

std::optional<std::int64_t> timeTableOffset(std::string_view regionName) {
  if (const Release* release = releaseLabelled(regionName)) return release->tableOffset;
  return std::nullopt;
}

void seekTimeTableAt(platform::ByteFile& file, std::optional<std::int64_t> offset) {
  if (offset) {
    file.seek(*offset);
    file.check();
  }
}

}  // namespace rom
