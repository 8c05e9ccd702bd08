#include "cli/commands.h"

#include "cli/quoting.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/core/exceptions.h"
#include "platform/os/new_file.h"
#include "platform/os/whole_file.h"
#include "rom/bps_patch.h"
#include "rom/ips_patch.h"
#include "rom/region.h"
#include "rom/time_table.h"

namespace cli {
namespace {

const std::string kStandardOutput = "standard output";

// The six times as the command line holds them, in the window's place.
class CommandLineTable : public rom::TimeTableView {
 public:
  explicit CommandLineTable(std::string region, const rom::TimeTable& times = {})
      : region_(std::move(region)), times_(times) {}

  std::string regionName() const override { return region_; }
  void clearTimes() override { times_.fill(0); }
  void enableSave() override {}
  void showTime(int level, std::uint8_t seconds) override {
    times_.at(level) = seconds;
    shown_ = std::max(shown_, level + 1);
  }
  rom::TimeTable timesToSave() const override { return times_; }

  const rom::TimeTable& times() const { return times_; }
  // How many levels were read, Level 1 first.
  int shown() const { return shown_; }

 private:
  std::string region_;
  rom::TimeTable times_;
  int shown_ = 0;
};

// A failure of a file operation, with the name of the file it befell.
struct FileFailure {
  std::string fileName;
  std::string message;
};

// Bad usage found only once the names are looked at.
struct UsageRefusal {
  std::string message;
};

template <class Operation>
auto onFile(const std::string& fileName, Operation operation) {
  try {
    return operation();
  } catch (const platform::EInOutError& error) {
    throw FileFailure{fileName, platform::errorBoxText(error.what())};
  }
}

void print(const std::string& text) {
  onFile(kStandardOutput, [&] { platform::writeStandardOutputText(text); });
}

// The first `levels` times, a line each, or on one line.
std::string timesText(const CommandLineTable& table, int levels, bool valuesOnly) {
  std::string text;
  for (int level = 0; level < levels; ++level) {
    const std::string time = std::to_string(table.times()[level]);
    if (!valuesOnly)
      text += "Level " + std::to_string(level + 1) + ": " + time + '\n';
    else if (level == 0)
      text += time;
    else
      text += ' ' + time;
  }
  return valuesOnly && levels > 0 ? text + '\n' : text;
}

int show(const Request& request) {
  rom::RomFileVariables rom;
  CommandLineTable table(request.region);
  try {
    onFile(request.romFile,
           [&] { rom::openRom(rom, request.romFile, table, rom::Access::ReadOnly); });
  } catch (const FileFailure&) {
    // A ROM that ends inside its table: the levels it holds, as the window shows them, first.
    if (table.shown() > 0) print(timesText(table, table.shown(), request.valuesOnly));
    throw;
  }
  print(timesText(table, rom::kLevelCount, request.valuesOnly));
  return kSuccess;
}

// Opens the ROM, which must be a regular file: a device or a pipe would take the times, or give
// some, and keep nothing.
void bindRegularRom(rom::RomFileVariables& rom, const std::string& fileName, rom::Access access) {
  rom::bindRom(rom, fileName, access);
  if (!rom.file.isRegularFile())
    throw UsageRefusal{shownName(fileName) + " is not a file; give a file name for the ROM"};
}

int set(const Request& request) {
  rom::RomFileVariables rom;
  const CommandLineTable table(request.region, request.times);
  onFile(request.romFile, [&] {
    bindRegularRom(rom, request.romFile, rom::Access::ReadWrite);
    rom::saveRom(rom, table);
    // A late write error (EIO, EDQUOT) may show only when the file is closed.
    rom.file.close();
    rom.file.check();
  });
  return kSuccess;
}

// Refuses, before any file is opened, a patch that could not be written as a new file; the
// stream the patch goes to, when it goes to one the process holds: "-" or a name for standard
// output (/dev/stdout), or a name for another of its descriptors (/dev/stderr, /dev/fd/5), none
// of them a file to replace.
std::optional<platform::Stream> checkPatchTarget(const Request& request) {
  const auto stream = request.patchFile == "-" ? platform::kStandardOutputStream
                                               : platform::streamNamed(request.patchFile);
  if (stream) {
    if (platform::isTerminal(*stream))
      throw UsageRefusal{"will not write a patch to a terminal; redirect standard output"};
    // `patch ROM ... -o - >> ROM` would write the patch into the ROM it reads.
    if (platform::streamIsFile(*stream, request.romFile))
      throw UsageRefusal{"the patch would go into the ROM itself"};
    return stream;
  }
  const auto kind =
      onFile(request.patchFile, [&] { return platform::outputKind(request.patchFile); });
  if (kind == platform::OutputKind::NotAFile)
    throw UsageRefusal{shownName(request.patchFile) +
                       " is not a file; give a file name for the patch"};
  if (platform::isSameFile(request.romFile, request.patchFile))
    throw UsageRefusal{"the patch would replace the ROM itself"};
  return std::nullopt;
}

int patch(const Request& request, std::ostream& err) {
  const auto stream = checkPatchTarget(request);
  rom::RomFileVariables rom;
  const auto current = onFile(request.romFile, [&] {
    bindRegularRom(rom, request.romFile, rom::Access::ReadOnly);
    return rom::readTimeTable(rom, request.region);
  });
  // The arguments give only the two regions' names.
  const auto offset = static_cast<std::uint32_t>(rom::timeTableOffset(request.region).value());
  // A BPS patch carries the whole ROM's size and CRC-32, so it reads all of it.
  const auto bytes =
      request.format == PatchFormat::Bps
          ? rom::bpsPatch(
                onFile(request.romFile, [&] { return platform::readWholeFile(request.romFile); }),
                request.times, offset)
          : rom::ipsPatch(current, request.times, offset);
  if (stream) {
    // A patch is bytes: no line end in it is a line end.
    onFile(request.patchFile == "-" ? kStandardOutput : request.patchFile,
           [&] { platform::writeStream(*stream, std::string(bytes.begin(), bytes.end())); });
    return kSuccess;
  }
  const bool written = onFile(request.patchFile, [&] {
    return platform::writeNewFile(request.patchFile, bytes, request.force);
  });
  if (!written) {
    err << "vellmark-cli: " << shownName(request.patchFile)
        << " exists; give --force to replace it\n";
    return kFileFailure;
  }
  return kSuccess;
}

}  // namespace

int run(const Request& request, std::ostream& err) {
  try {
    switch (request.action) {
      case Action::Help:
        print(usage(request.helpOn));
        return kSuccess;
      case Action::Version:
        print("vellmark-cli (Vellmark) " VELLMARK_VERSION
              "\n"
              "Copyright (C) 2026 The Vellmark developers\n"
              "License MIT: <https://opensource.org/licenses/MIT>\n");
        return kSuccess;
      case Action::Show:
        return show(request);
      case Action::Set:
        return set(request);
      case Action::Patch:
        return patch(request, err);
    }
  } catch (const FileFailure& failure) {
    err << "vellmark-cli: " << shownName(failure.fileName) << ": " << failure.message << '\n';
    return kFileFailure;
  } catch (const UsageRefusal& refusal) {
    err << "vellmark-cli: " << refusal.message << '\n';
    return kBadUsage;
  }
  return kBadUsage;
}

}  // namespace cli
