#include "rom/region.h"

namespace rom {

std::string switchedRegion(std::string_view regionName) {
  return std::string(regionName == kRegionE ? kRegionU : kRegionE);
}

std::optional<std::int64_t> timeTableOffset(std::string_view regionName) {
  if (const Release* release = releaseLabelled(regionName)) return release->tableOffset;
  return std::nullopt;
}

void seekTimeTable(platform::ByteFile& file, std::string_view regionName) {
  if (const auto offset = timeTableOffset(regionName)) {
    file.seek(*offset);
    file.check();
  }
}

}  // namespace rom
