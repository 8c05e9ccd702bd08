#include "rom/time_table.h"

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "rom/region.h"

namespace rom {

void bindRom(RomFileVariables& rom, const std::string& fileName, Access access) {
  rom.file.assign(fileName);
  rom.file.reset(access);
  rom.file.check();
}

void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view,
             Access access) {
  bindRom(rom, fileName, access);
  seekTimeTable(rom.file, view.regionName());
  view.clearTimes();
  view.enableSave();
  for (int level = 0; level < kLevelCount; ++level) {
    rom.file.read(rom.readBuffer);
    rom.file.check();
    view.showTime(level, rom.readBuffer);
  }
}

std::vector<std::uint8_t> readTimeTable(RomFileVariables& rom, std::string_view regionName) {
  seekTimeTable(rom.file, regionName);
  std::vector<std::uint8_t> table;
  for (int level = 0; level < kLevelCount; ++level) {
    rom.file.read(rom.readBuffer);
    try {
      rom.file.check();
    } catch (const platform::EInOutError& error) {
      if (error.errorCode() == platform::kReadBeyondEndOfFile) break;
      throw;
    }
    table.push_back(rom.readBuffer);
  }
  return table;
}

void saveRom(RomFileVariables& rom, const TimeTableView& view) {
  seekTimeTable(rom.file, view.regionName());
  // Every time is taken before the first byte is written.
  rom.writeBuffers = view.timesToSave();
  // Bytes written into a file deleted or replaced since it was opened would be lost unseen.
  rom.file.checkNamed();
  rom.file.check();
  for (const std::uint8_t& buffer : rom.writeBuffers) {
    rom.file.write(buffer);
    rom.file.check();
  }
}

}  // namespace rom
