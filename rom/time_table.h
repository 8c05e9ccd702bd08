#pragma once

// The ROM file and its buffers, what the ROM operations see of the window, and Open ROM and Save
// ROM.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/exceptions.h"
#include "platform/os/byte_file.h"
#include "rom/region.h"

namespace rom {

inline constexpr int kLevelCount = 6;

// The six level times, Level 1 first.
using TimeTable = std::array<std::uint8_t, kLevelCount>;

// What the ROM operations see of the six times (Level 1 at index 0) and of where they lie.
class TimeTableView {
 public:
  virtual ~TimeTableView() = default;
  // Where the table lies; nothing leaves the file where it stands.
  virtual std::optional<std::int64_t> tableOffset() const = 0;
  // The file is open at the region's table and its times come next, one at a time: until its
  // own is shown, every level shows 0.
  virtual void tableOpened() = 0;
  virtual void showTime(int level, std::uint8_t seconds) = 0;
  // The six bytes Save ROM writes, all taken before the first is written; a time that cannot
  // be taken raises.
  virtual TimeTable timesToSave() const = 0;
};

// The program's one ROM file and its buffers, alive for the whole run.
struct RomFileVariables {
  platform::ByteFile file;
  std::uint8_t readBuffer = 0;
  TimeTable writeBuffers{};
};

using platform::file_backend::Access;

// Binds the ROM file to the named file and opens it in place, for reading and writing unless
// only reading is asked for.
void bindRom(RomFileVariables& rom, const std::string& fileName, Access access = Access::ReadWrite);

// Shows the time table of the ROM file, bound and open, each byte as soon as it is read.
void showTimeTable(RomFileVariables& rom, TimeTableView& view);

// Opens the named file, which must be a file of bytes (no device, pipe or folder: "File access
// denied"), and shows its time table, each byte as soon as it is read. A failure raises and
// leaves done what was done.
void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view,
             Access access = Access::ReadWrite);

// The bytes of the time table at `offset` that the ROM file, bound and open, holds: all six, or
// those before its end when it ends inside or before the table. Any other failure raises.
std::vector<std::uint8_t> readTimeTableAt(RomFileVariables& rom, std::int64_t offset);

// Writes the six times the view gives at the table of the region shown now; the view is asked
// for them only once the file is positioned. What the table holds is read first: a write that
// fails after others went puts it back, and the file's end where they lengthened it, then raises
// its failure.
void saveRom(RomFileVariables& rom, const TimeTableView& view);

// What a failed write of the whole table left in the ROM.
enum class TableLeft {
  AsItWas,        // nothing of the table was written
  PutBack,        // a part was, and what was there is back, the file's end too
  PartlyWritten,  // a part was, and putting back what was there failed too
};

// A write of the whole table that failed: the failure, and what it left.
struct TableNotWritten {
  platform::EInOutError failure;
  TableLeft left;
};

// A ROM that another process cut short since it was opened, so that it ends before the table now:
// nothing was written, for the write would have lengthened it.
class RomCutShort : public std::runtime_error {
 public:
  RomCutShort()
      : std::runtime_error("the ROM was cut short since it was opened; nothing was written") {}
};

// Writes the six times at `offset` of the ROM file, bound and open, once its name is found still
// to lead to it: in one call, so that no other writer's bytes come between them, unless the
// system takes fewer (at a file-size limit), when the rest follows until it fails. `before` is
// what the ROM held there when it was read: those of the six bytes before its end, the ROM
// being `romSize` bytes. A failure after a part of the table was written puts back what was
// there, and the file's end where the write lengthened it; a failure raises TableNotWritten.
// Unless `lengthen`, a ROM that ends before the end of the table when it is to be written raises
// RomCutShort, and nothing is written. The window writes its six bytes one at a time, with
// saveRom.
void writeTableAt(RomFileVariables& rom, std::int64_t offset, const TimeTable& times,
                  std::span<const std::uint8_t> before, std::int64_t romSize, bool lengthen);

}  // namespace rom
