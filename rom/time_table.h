#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/byte_file.h"

namespace rom {

inline constexpr int kLevelCount = 6;

// The six level times, Level 1 first.
using TimeTable = std::array<std::uint8_t, kLevelCount>;

// What the ROM operations see of the window: the region label, the six times (Level 1 at
// index 0) and the Save ROM button.
class TimeTableView {
 public:
  virtual ~TimeTableView() = default;
  virtual std::string regionName() const = 0;
  // Every level shows 0.
  virtual void clearTimes() = 0;
  virtual void enableSave() = 0;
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

// Opens the named file and shows its time table, each byte as soon as it is read. A failure
// raises and leaves done what was done.
void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view,
             Access access = Access::ReadWrite);

// The bytes of the region's time table that the ROM file bound and opened holds: all six, or
// those before its end when it ends inside or before the table. Any other failure raises.
std::vector<std::uint8_t> readTimeTable(RomFileVariables& rom, std::string_view regionName);

// Writes the six times the view gives at the table of the region shown now; the view is asked
// for them only once the file is positioned.
void saveRom(RomFileVariables& rom, const TimeTableView& view);

}  // namespace rom
