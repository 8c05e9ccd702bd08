#include "rom/region.h"

namespace rom {

std::string switchedRegion(std::string_view regionName) {
  return std::string(regionName == kRegionE ? kRegionU : kRegionE);
}

std::int64_t timeTableOffset(std::string_view regionName) {
  return regionName == kRegionE ? kTimeTableOffsetE : kTimeTableOffsetU;
}

void seekTimeTable(platform::ByteFile& file, std::string_view regionName) {
  if (regionName == kRegionU) {
    file.seek(kTimeTableOffsetU);
    file.check();
  }
  if (regionName == kRegionE) {
    file.seek(kTimeTableOffsetE);
    file.check();
  }
}

}  // namespace rom
