// Open ROM and Save ROM on the ROM file: positioned at the region's table, six bytes read or
// written one at a time, each checked.

#include "rom/time_table.h"

#include <algorithm>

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

// Writes all the bytes at `offset`, going on after a short write; returns how many went, and
// keeps the failure that stopped it.
std::size_t writeAllAt(platform::ByteFile& file, std::int64_t offset,
                       std::span<const std::uint8_t> bytes,
                       std::optional<platform::EInOutError>& failure) {
  std::size_t done = 0;
  while (done < bytes.size() && !failure) {
    done += file.writeAt(offset + static_cast<std::int64_t>(done), bytes.subspan(done));
    try {
      file.check();
    } catch (const platform::EInOutError& error) {
      failure = error;
    }
  }
  return done;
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

void writeTableAt(RomFileVariables& rom, std::int64_t offset, const TimeTable& times,
                  std::span<const std::uint8_t> before, std::int64_t romSize, bool lengthen) {
  // Bytes written into a file deleted or replaced since it was opened would be lost unseen.
  rom.file.checkNamed();
  rom.file.check();
  // Its size is looked at last, just before the write.
  if (!lengthen) {
    const auto now = rom.file.state();
    rom.file.check();
    if (now.size < offset + static_cast<std::int64_t>(times.size())) throw RomCutShort();
  }
  rom.writeBuffers = times;
  std::optional<platform::EInOutError> failure;
  const std::size_t done = writeAllAt(rom.file, offset, rom.writeBuffers, failure);
  if (!failure) return;
  if (done == 0) throw TableNotWritten{*failure, TableLeft::AsItWas};
  std::optional<platform::EInOutError> notPutBack;
  const auto kept = before.first(std::min(done, before.size()));
  writeAllAt(rom.file, offset, kept, notPutBack);
  if (!notPutBack && offset + static_cast<std::int64_t>(done) > romSize) {
    rom.file.resize(romSize);
    try {
      rom.file.check();
    } catch (const platform::EInOutError& error) {
      notPutBack = error;
    }
  }
  throw TableNotWritten{*failure, notPutBack ? TableLeft::PartlyWritten : TableLeft::PutBack};
}

}  // namespace rom
