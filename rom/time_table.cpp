#include "rom/time_table.h"

#include "platform/convert.h"
#include "rom/region.h"

namespace rom {

void bindRom(RomFileVariables& rom, const std::string& fileName) {
  rom.file.assign(fileName);
  rom.file.reset();
  rom.file.check();
}

void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view) {
  bindRom(rom, fileName);
  seekTimeTable(rom.file, view.regionName());
  for (int level = 0; level < kLevelCount; ++level) view.setTimeText(level, "0");
  view.enableSave();
  for (int level = 0; level < kLevelCount; ++level) {
    rom.file.read(rom.readBuffer);
    rom.file.check();
    view.setTimeText(level, platform::intToStr(rom.readBuffer));
  }
}

void saveRom(RomFileVariables& rom, const TimeTableView& view) {
  seekTimeTable(rom.file, view.regionName());
  // Every caption is converted before the first byte is written.
  for (int level = 0; level < kLevelCount; ++level)
    rom.writeBuffers[level] = static_cast<std::uint8_t>(platform::strToInt(view.timeText(level)));
  for (const std::uint8_t& buffer : rom.writeBuffers) {
    rom.file.write(buffer);
    rom.file.check();
  }
}

}  // namespace rom
