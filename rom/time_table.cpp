// Open ROM and Save ROM on the ROM file: positioned at the region's table, six bytes read or
// written one at a time, each checked; a write that fails part-way puts back what was there.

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

// Puts back what the first `done` bytes of the table at `offset` overwrote: `before`, those of
// the table before the ROM's end, and the ROM's end, `romSize`, where the writes lengthened it.
// Returns how the table was left.
TableLeft putBack(RomFileVariables& rom, std::int64_t offset, std::span<const std::uint8_t> before,
                  std::size_t done, std::int64_t romSize) {
  if (done == 0) return TableLeft::AsItWas;
  std::optional<platform::EInOutError> notPutBack;
  writeAllAt(rom.file, offset, before.first(std::min(done, before.size())), notPutBack);
  if (!notPutBack && offset + static_cast<std::int64_t>(done) > romSize) {
    rom.file.resize(romSize);
    try {
      rom.file.check();
    } catch (const platform::EInOutError& error) {
      notPutBack = error;
    }
  }
  return notPutBack ? TableLeft::PartlyWritten : TableLeft::PutBack;
}

// What the ROM holds at the table, from `offset` where the file stands, and where it ends when
// that is before the table's end; the file is left standing at `offset`.
struct TableBefore {
  std::vector<std::uint8_t> bytes;  // those of the six before the ROM's end
  std::int64_t romSize = 0;         // exact where the ROM ends before the table's end
};

TableBefore readTableBefore(RomFileVariables& rom, std::int64_t offset) {
  TableBefore before{std::vector<std::uint8_t>(kLevelCount), 0};
  std::size_t got = 0;
  while (got < before.bytes.size()) {
    const std::size_t count = rom.file.readChunk(std::span(before.bytes).subspan(got));
    rom.file.check();
    if (count == 0) break;
    got += count;
  }
  before.bytes.resize(got);
  // A ROM that ends inside the table ends after the bytes read; one that ends before it says
  // where. A table inside the ROM is never lengthened, and its end matters not.
  before.romSize = offset + static_cast<std::int64_t>(got);
  if (got == 0) {
    before.romSize = rom.file.state().size;
    rom.file.check();
  }
  rom.file.seek(offset);
  rom.file.check();
  return before;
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
  const std::optional<std::int64_t> offset = view.tableOffset();
  seekTimeTableAt(rom.file, offset);
  // Every time is taken before the first byte is written.
  rom.writeBuffers = view.timesToSave();
  // What the table holds now, to put back should a write fail part-way. A region of neither name,
  // which the window never shows, writes where the file stands, and has no place to put back at.
  const TableBefore before = offset ? readTableBefore(rom, *offset) : TableBefore{};
  // Bytes written into a file deleted or replaced since it was opened would be lost unseen.
  rom.file.checkNamed();
  rom.file.check();
  std::size_t done = 0;
  for (const std::uint8_t& buffer : rom.writeBuffers) {
    rom.file.write(buffer);
    try {
      rom.file.check();
    } catch (const platform::EInOutError&) {
      // The failure is reported as it is, whether or not what was there could be put back.
      if (offset) putBack(rom, *offset, before.bytes, done, before.romSize);
      throw;
    }
    ++done;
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
  if (failure) throw TableNotWritten{*failure, putBack(rom, offset, before, done, romSize)};
}

}  // namespace rom
