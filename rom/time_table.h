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

// What the ROM operations see of the window: the region label, the six value displays (Level 1
// at index 0) and the Save ROM button.
class TimeTableView {
 public:
  virtual ~TimeTableView() = default;
  virtual std::string regionName() const = 0;
  virtual std::string timeText(int level) const = 0;
  virtual void setTimeText(int level, const std::string& text) = 0;
  virtual void enableSave() = 0;
};

// The program's one ROM file and its buffers, alive for the whole run.
struct RomFileVariables {
  platform::ByteFile file;
  std::uint8_t readBuffer = 0;
  std::array<std::uint8_t, kLevelCount> writeBuffers{};
};

using platform::file_backend::Access;

// Binds the ROM file to the named file and opens it in place, for reading and writing unless
// only reading is asked for.
void bindRom(RomFileVariables& rom, const std::string& fileName, Access access = Access::ReadWrite);

// Opens the named file and shows its time table, each byte as soon as it is read. A failure
// raises and leaves done what was done.
void openRom(RomFileVariables& rom, const std::string& fileName, TimeTableView& view,
             Access access = Access::ReadWrite);

// The bytes of the region's time table that the named file holds: all six, or those before
// its end when it ends inside or before the table. Any other failure raises.
std::vector<std::uint8_t> readTimeTable(RomFileVariables& rom, const std::string& fileName,
                                        std::string_view regionName, Access access);

// Writes the six displayed times, low byte each, at the table of the region shown now.
void saveRom(RomFileVariables& rom, const TimeTableView& view);

}  // namespace rom
