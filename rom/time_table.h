#pragma once

// The ROM file and its buffers, what the ROM operations see of the window, and Open ROM and Save
// ROM.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// for them only once the file is positioned.
void saveRom(RomFileVariables& rom, const TimeTableView& view);

}  // namespace rom
