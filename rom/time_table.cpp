// Open ROM and Save ROM on the ROM file: positioned at the region's table, six bytes read or
// written one at a time, each checked.

#include "rom/time_table.h"

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "rom/region.h"

namespace rom {
namespace {

// The six bytes from where the file stands, or those before its end.
std::vector<std::uint8_t> readTable(RomFileVariables& rom) {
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

}  // namespace

void bindRom(RomFileVariables& rom, const std::string& fileName, Access access) {
  rom.file.assign(fileName);
  rom.file.reset(access);
  rom.file.check();
}

void showTimeTable(RomFileVariables& rom, TimeTableView& view) {
  seekTimeTableAt(rom.file, view.tableOffset());
  view.tableOpened();
  for (int level = 0; level < kLevelCount; ++level) {
    rom.file.read(rom.readBuffer);
    rom.file.check();
    view.showTime(level, rom.readBuffer);
  }
}

void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view,
             Access access) {
  // Only a file keeps what Save ROM writes: a device or a pipe would read as zeros or as nothing,
  // and take the times to keep none of them.
  rom.file.assign(fileName);
  rom.file.resetFile(access);
  rom.file.check();
  showTimeTable(rom, view);
}

std::vector<std::uint8_t> readTimeTableAt(RomFileVariables& rom, std::int64_t offset) {
  seekTimeTableAt(rom.file, offset);
  return readTable(rom);
}

void saveRom(RomFileVariables& rom, const TimeTableView& view) {
  seekTimeTableAt(rom.file, view.tableOffset());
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
