#include "cli/commands.h"

#include <ostream>

#include "platform/convert.h"
#include "platform/exceptions.h"
#include "platform/new_file.h"
#include "rom/region.h"
#include "rom/time_table.h"

namespace cli {
namespace {

// The six times as the command line holds them, in the window's place.
class CommandLineTable : public rom::TimeTableView {
 public:
  explicit CommandLineTable(std::string region) : region_(std::move(region)) {}

  std::string regionName() const override { return region_; }
  std::string timeText(int level) const override { return texts_.at(level); }
  void setTimeText(int level, const std::string& text) override { texts_.at(level) = text; }
  void enableSave() override {}

  rom::TimeTable times() const {
    rom::TimeTable times{};
    for (int level = 0; level < rom::kLevelCount; ++level)
      times[level] = static_cast<std::uint8_t>(platform::strToInt(texts_[level]));
    return times;
  }
  void setTimes(const rom::TimeTable& times) {
    for (int level = 0; level < rom::kLevelCount; ++level)
      texts_[level] = platform::intToStr(times[level]);
  }

 private:
  std::string region_;
  std::array<std::string, rom::kLevelCount> texts_;
};

int show(const Request& request, std::ostream& out) {
  rom::RomFileVariables rom;
  CommandLineTable table(request.region);
  rom::openRom(rom, request.romFile, table);
  for (int level = 0; level < rom::kLevelCount; ++level)
    out << "Level " << level + 1 << ": " << table.timeText(level) << '\n';
  return kSuccess;
}

int set(const Request& request) {
  rom::RomFileVariables rom;
  CommandLineTable table(request.region);
  table.setTimes(request.times);
  rom::bindRom(rom, request.romFile);
  rom::saveRom(rom, table);
  return kSuccess;
}

int patch(const Request& request, std::ostream& err) {
  rom::RomFileVariables rom;
  CommandLineTable table(request.region);
  rom::openRom(rom, request.romFile, table);
  const auto bytes =
      rom::ipsPatch(table.times(), request.times,
                    static_cast<std::uint32_t>(rom::timeTableOffset(request.region)));
  if (platform::isSameFile(request.romFile, request.patchFile)) {
    err << "vellmark-cli: the patch would replace the ROM itself\n";
    return kBadUsage;
  }
  if (!platform::writeNewFile(request.patchFile, bytes, request.force)) {
    err << "vellmark-cli: " << request.patchFile << " exists; give --force to replace it\n";
    return kFileFailure;
  }
  return kSuccess;
}

}  // namespace

int run(const Request& request, std::ostream& out, std::ostream& err) {
  try {
    switch (request.action) {
      case Action::Help:
        out << kUsage;
        return kSuccess;
      case Action::Version:
        out << "vellmark-cli 1.00\n";
        return kSuccess;
      case Action::Show:
        return show(request, out);
      case Action::Set:
        return set(request);
      case Action::Patch:
        return patch(request, err);
    }
  } catch (const platform::EInOutError& error) {
    err << platform::errorBoxText(error.what()) << '\n';
    return kFileFailure;
  }
  return kBadUsage;
}

}  // namespace cli
