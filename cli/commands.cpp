// The commands carried out: show, set, patch and info on the ROM, help and the version; their
// failures said in one line each.

#include "cli/commands.h"

#include "cli/help.h"
#include "cli/quoting.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/patch_report.h"
#include "cli/release_choice.h"
#include "cli/rom_json.h"
#include "cli/rom_report.h"
#include "cli/streams_on_files.h"
#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/core/words.h"
#include "platform/os/error_words.h"
#include "platform/os/file_hashes.h"
#include "platform/os/file_name.h"
#include "platform/os/new_file.h"
#include "rom/patch_formats.h"
#include "rom/patch_inspection.h"
#include "rom/rom_identity.h"
#include "rom/time_table.h"

namespace cli {
namespace {

const std::string kStandardOutput = "standard output";

// The six times as the command line holds them, standing in for the window where the table is
// read and saved.
class CommandLineTable : public rom::TimeTableView {
 public:
  explicit CommandLineTable(std::int64_t offset, const rom::TimeTable& times = {})
      : offset_(offset), times_(times) {}

  std::optional<std::int64_t> tableOffset() const override { return offset_; }
  void tableOpened() override { times_.fill(0); }
  void showTime(int level, std::uint8_t seconds) override {
    times_.at(level) = seconds;
    shown_ = std::max(shown_, level + 1);
  }
  rom::TimeTable timesToSave() const override { return times_; }

  const rom::TimeTable& times() const { return times_; }
  // How many levels were read, Level 1 first.
  int shown() const { return shown_; }

 private:
  std::int64_t offset_;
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

// The window's words for a failure of the named file, with the system's own for a number the
// window has none for, and what more there is to say: "I/O error 27 (File too large)." A folder
// on the way that does not exist is said as such, where the window says "Invalid filename".
std::string failureText(const std::string& fileName, const platform::EInOutError& error,
                        const std::string& more = "") {
  const std::string words = platform::systemErrorWords(error.errorCode());
  const bool noFolder =
      error.errorCode() == platform::kInvalidFilename && !platform::holdingFolderExists(fileName);
  std::string text = noFolder ? "Folder not found" : error.what();
  if (!words.empty()) text += " (" + words + ")";
  text += more;
  // The error box's rule ends the message, and a full stop follows the system's words too.
  return text.ends_with(')') ? text + '.' : platform::errorBoxText(text);
}

template <class Operation>
auto onFile(const std::string& fileName, Operation operation) {
  try {
    return operation();
  } catch (const platform::EInOutError& error) {
    throw FileFailure{fileName, failureText(fileName, error)};
  }
}

void print(const std::string& text) {
  onFile(kStandardOutput, [&] { platform::writeStandardOutputText(text); });
}

// The ROM, opened once for all that is read of it and written, so that all of it is of one file:
// its state when opened, and what it is, read from its first bytes, which are kept. A ROM that
// is not a regular file (a FIFO, a device) is not read for that, and is left to the file
// operations.
struct OpenedRom {
  platform::file_backend::FileState state;
  std::optional<rom::RomIdentity> identity;
  std::vector<std::uint8_t> start;
};

// The ROM bound and opened, its name followed link by link, and its state when opened.
platform::file_backend::FileState openRomFile(rom::RomFileVariables& rom,
                                              const std::string& romFile, rom::Access access) {
  return onFile(romFile, [&] {
    rom.file.assign(romFile);
    rom.file.resetGuarded(access);
    rom.file.check();
    const auto state = rom.file.state();
    rom.file.check();
    return state;
  });
}

OpenedRom openRom(rom::RomFileVariables& rom, const std::string& romFile, rom::Access access) {
  OpenedRom opened{openRomFile(rom, romFile, access), std::nullopt, {}};
  if (opened.state.regular) {
    auto start = onFile(romFile, [&] { return rom::readRomIdentity(rom.file, opened.state.size); });
    opened.identity = start.identity;
    opened.start = std::move(start.bytes);
  }
  return opened;
}

// A ROM that is no file: a device by its name, or a FIFO, a device, a folder or a pseudo-file once
// opened.
UsageRefusal romIsNotAFile(const std::string& romFile) {
  return {shownName(romFile) + " is not a file; give a file name for the ROM"};
}

// A folder, or a file the kernel makes up (/proc, /sys), is never read as a ROM, nor written
// however --any-file asks: writing there is a command to the kernel. Nor is a FIFO or a socket,
// which has no table to seek to.
void refuseUnreadableRom(const std::string& romFile,
                         const platform::file_backend::FileState& opened) {
  if (opened.folderOrPseudoFile || opened.pipe) throw romIsNotAFile(romFile);
}

// The release whose table the command uses in this ROM: --region's, which is refused where it is
// not a clean dump's own unless --any-file is given; else the clean dump's. A command that writes
// is refused any other ROM, whatever its times suggest: a guess that can be wrong must not
// write. One that reads uses the table they suggest, if any.
const rom::Release* releaseFor(const Request& request,
                               const std::optional<rom::RomIdentity>& identity, bool writes) {
  if (request.release) {
    const std::string contradiction =
        identity && !request.anyFile
            ? regionContradiction(request.romFile, *identity, *request.release)
            : "";
    if (!contradiction.empty())
      throw UsageRefusal{contradiction + "; leave --region out, or give --any-file to use the " +
                         request.release->letter + " table anyway"};
    return request.release;
  }
  if (!writes) return identity ? romRelease(*identity) : nullptr;
  if (identity && identity->release) return identity->release;
  if (identity && releaseSuggested(*identity))
    throw UsageRefusal{suggestedTable(request.romFile, *identity, true)};
  throw UsageRefusal{releaseUnknown(request.romFile, true)};
}

// Where the release's table lies in this ROM.
std::int64_t tableOffset(const std::optional<rom::RomIdentity>& identity,
                         const rom::Release& release) {
  return identity ? rom::tableOffsetIn(*identity, release) : release.tableOffset;
}

// The line a command adds about the ROM on standard error, if any.
void noteOn(const Request& request, const std::string& note, std::ostream& err) {
  if (!note.empty()) err << "vellmark-cli: " << shownName(request.romFile) << ": " << note << '\n';
}

// Refuses to write into what is plainly not a ROM of the game's layout, unless asked to.
void refuseUnlessOfLayout(const Request& request, const std::optional<rom::RomIdentity>& identity) {
  if (request.anyFile || !identity || identity->layout.notOfLayout.empty()) return;
  throw UsageRefusal{shownName(request.romFile) + ": " + notOfLayoutText(*identity) +
                     "; give --any-file to write anyway"};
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

// A name the system keeps for a device is refused before it is opened: opened, it would give
// nothing, or take the times and keep nothing.
void refuseDeviceName(const std::string& romFile) {
  if (platform::namesADevice(romFile)) throw romIsNotAFile(romFile);
}

// A ROM to write into or to patch must be a regular file: a device or a pipe would take the times,
// or give some, and keep nothing, and a patch that reads the whole ROM must know where it ends.
void refuseRomThatIsNotAFile(const std::string& romFile,
                             const platform::file_backend::FileState& opened) {
  if (!opened.regular) throw romIsNotAFile(romFile);
}

// What a failed write of the table left, said after the failure.
std::string tableLeftText(rom::TableLeft left) {
  switch (left) {
    case rom::TableLeft::PutBack:
      return "; the ROM was put back as it was";
    case rom::TableLeft::PartlyWritten:
      return "; the ROM was partly written";
    case rom::TableLeft::AsItWas:
      break;
  }
  return "";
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
  // A name made beside the ROM is not the user's: where it cannot be, they are asked for one.
  const std::string giveOne =
      request.patchBeside ? "give the patch's name with -o" : "give a file name for the patch";
  if (request.patchBeside && platform::nameTooLong(request.patchFile))
    throw UsageRefusal{"the patch's name beside the ROM would be too long; " + giveOne};
  const auto kind =
      onFile(request.patchFile, [&] { return platform::outputKind(request.patchFile); });
  if (kind == platform::OutputKind::NotAFile)
    throw UsageRefusal{shownName(request.patchFile) + " is not a file; " + giveOne};
  // As cp has it: a link to nothing is not written through unasked.
  if (kind == platform::OutputKind::DanglingLink && !request.force)
    throw FileFailure{request.patchFile,
                      "a link to a file that does not exist; give --force to write through it"};
  if (platform::isSameFile(request.romFile, request.patchFile))
    throw UsageRefusal{"the patch would replace the ROM itself"};
  return std::nullopt;
}

// The format --format names, or the one the patch file's name ends in, or standard output's.
const rom::PatchFormat& patchFormatOf(const Request& request, bool toStandardOutput) {
  if (request.format) return *request.format;
  if (toStandardOutput) return rom::patchFormatOnStandardOutput();
  if (const auto* format = rom::patchFormatOfFile(platform::nameAsTaken(request.patchFile)))
    return *format;
  throw UsageRefusal{"cannot tell the patch format from " + shownName(request.patchFile) +
                     ": end it in " + rom::patchFormatExtensions(", ", " or ") +
                     ", or give --format " + rom::patchFormatNames("|", "|")};
}

// What the patch is made from, and where the table lies in it: the ROM as it stands, or with
// --layout the same dump in the layout named, which needs a ROM of the game's layout.
std::pair<rom::PatchSource, std::int64_t> patchSource(
    const Request& request, const std::optional<rom::RomIdentity>& identity,
    const rom::Release& release, std::int64_t offset) {
  if (!request.headerless) return {{}, offset};
  if (!identity || !identity->layout.notOfLayout.empty())
    throw UsageRefusal{shownName(request.romFile) + ": " +
                       (identity ? notOfLayoutText(*identity) : "not a file") +
                       "; --layout needs a ROM of the game's layout"};
  rom::RomLayout made;
  const rom::PatchSource source = rom::patchSourceFor(identity->layout, *request.headerless, made);
  return {source, rom::tableOffsetIn(made, release)};
}

// What patch says on standard error of a patch that does not do what it seems to: one that
// changes nothing, a BPS patch that only this very file takes, a patch under the other format's
// name.
void warnOfPatch(const Request& request, const rom::PatchFormat& format,
                 const std::optional<rom::RomIdentity>& identity,
                 const std::vector<std::uint8_t>& current, bool named, std::ostream& err) {
  if (std::equal(current.begin(), current.end(), request.times.begin(), request.times.end()))
    noteOn(request, "the ROM holds these times already; the patch changes nothing", err);
  const std::string name(format.displayName);
  if (format.readsWholeRom && !(identity && identity->release))
    noteOn(request,
           "not a known clean dump; the " + name +
               " patch applies to a copy of this very file only, and to no one else's ROM",
           err);
  const auto* ofName =
      named ? rom::patchFormatOfFile(platform::nameAsTaken(request.patchFile)) : nullptr;
  if (ofName && ofName != &format)
    err << "vellmark-cli: " << shownName(request.patchFile) << ": " << platform::withArticle(name)
        << " patch under a name that ends in " << ofName->extension
        << ", which patchers that go by the name misread\n";
}

// What a patch does, or the one line that says why it could not be applied.
PatchFacts patchInfo(platform::ByteFile& file, const std::string& patchFile, std::int64_t size,
                     const rom::PatchFormat& format) {
  return onFile(patchFile, [&] {
    try {
      return patchFacts(patchFile, file, size, format);
    } catch (const rom::BrokenPatch& broken) {
      throw FileFailure{patchFile, broken.what()};
    } catch (const rom::PatchChanged& changed) {
      throw FileFailure{patchFile, changed.what()};
    }
  });
}

// What info finds in one file: a ROM's facts, from its first bytes for what the ROM is and its
// times and then all of it once for the hashes; or what a patch, known by its first bytes
// whatever its name, does.
InfoFacts infoOf(const Request& request, const std::string& romFile, std::ostream& err) {
  refuseDeviceName(romFile);
  rom::RomFileVariables rom;
  const auto state = openRomFile(rom, romFile, rom::Access::ReadOnly);
  if (!state.regular) throw UsageRefusal{shownName(romFile) + " is not a file; give a ROM file"};
  const auto start = onFile(romFile, [&] {
    return rom::readRomStart(rom.file, std::min(state.size, rom::kIdentifyingSize));
  });
  if (const auto* format = rom::patchFormatOfStart(start.bytes()))
    return patchInfo(rom.file, romFile, state.size, *format);
  return onFile(romFile, [&] {
    const rom::RomIdentity identity = rom::identifyRom(start.bytes(), state.size);
    const TableChoice table = tableToRead(identity, request.release);
    if (request.release) {
      const std::string contradiction = regionContradiction(romFile, identity, *request.release);
      if (!contradiction.empty())
        err << "vellmark-cli: " << contradiction << "; the times shown are the "
            << request.release->letter << " table's\n";
    }
    auto hashes = platform::hashOpenFile(rom.file, withoutHeader(identity));
    const auto after = rom.file.state();
    rom.file.check();
    if (after != state) throw FileFailure{romFile, rom::RomChanged().what()};
    return romFacts(romFile, start.bytes(), state.size, identity, std::move(hashes), table);
  });
}

// A failure's line on `err`; its exit status.
int reported(const FileFailure& failure, std::ostream& err) {
  err << "vellmark-cli: " << shownName(failure.fileName) << ": " << failure.message << '\n';
  return kFileFailure;
}

int reported(const UsageRefusal& refusal, std::ostream& err) {
  err << "vellmark-cli: " << refusal.message << '\n';
  return kBadUsage;
}

}  // namespace

int show(const Request& request, std::ostream& err) {
  refuseDeviceName(request.romFile);
  rom::RomFileVariables rom;
  const OpenedRom opened = openRom(rom, request.romFile, rom::Access::ReadOnly);
  refuseUnreadableRom(request.romFile, opened.state);
  const auto& identity = opened.identity;
  const rom::Release* release = releaseFor(request, identity, false);
  if (identity) noteOn(request, layoutNote(*identity), err);
  // Not said again of a ROM not of the layout, which was said; nor of a ROM that is no file,
  // whose release cannot be told.
  if (!release && identity && identity->layout.notOfLayout.empty())
    err << "vellmark-cli: " << releaseUnknown(request.romFile, false) << '\n';
  if (!request.release && identity && releaseSuggested(*identity))
    err << "vellmark-cli: " << suggestedTable(request.romFile, *identity, false) << '\n';
  CommandLineTable table(tableOffset(identity, release ? *release : rom::kReleases.front()));
  try {
    onFile(request.romFile, [&] { rom::showTimeTable(rom, table); });
  } catch (const FileFailure&) {
    // A ROM that ends inside its table: the levels it holds, as the window shows them, first.
    // Not on one line: a partial list would be read as set's six times.
    if (table.shown() > 0 && !request.valuesOnly) print(timesText(table, table.shown(), false));
    throw;
  }
  print(timesText(table, rom::kLevelCount, request.valuesOnly));
  return kSuccess;
}

int set(const Request& request, std::ostream& err) {
  refuseDeviceName(request.romFile);
  rom::RomFileVariables rom;
  const OpenedRom opened = openRom(rom, request.romFile, rom::Access::ReadWrite);
  refuseRomThatIsNotAFile(request.romFile, opened.state);
  refuseUnlessOfLayout(request, opened.identity);
  const std::int64_t offset =
      tableOffset(opened.identity, *releaseFor(request, opened.identity, true));
  if (opened.identity) noteOn(request, headerNote(*opened.identity), err);
  // What the ROM held at its table, to put back should the write fail part-way: the start read
  // holds the table, or the whole of a ROM that ends before it.
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(offset), opened.start.size());
  const auto before =
      std::span(opened.start)
          .subspan(at, std::min<std::size_t>(rom::kLevelCount, opened.start.size() - at));
  try {
    onFile(request.romFile, [&] {
      // Only --any-file lengthens a ROM: one cut short since it was opened is left as it is.
      rom::writeTableAt(rom, offset, request.times, before, opened.state.size, request.anyFile);
      // A late write error (EIO, EDQUOT) may show only when the file is closed.
      rom.file.close();
      rom.file.check();
    });
  } catch (const rom::TableNotWritten& failed) {
    throw FileFailure{request.romFile,
                      failureText(request.romFile, failed.failure, tableLeftText(failed.left))};
  } catch (const rom::RomCutShort& cut) {
    throw FileFailure{request.romFile, cut.what()};
  }
  return kSuccess;
}

int patch(const Request& request, std::ostream& err) {
  refuseDeviceName(request.romFile);
  const auto stream = checkPatchTarget(request);
  const rom::PatchFormat& format = patchFormatOf(request, stream.has_value());
  rom::RomFileVariables rom;
  const auto opened = openRom(rom, request.romFile, rom::Access::ReadOnly);
  refuseRomThatIsNotAFile(request.romFile, opened.state);
  refuseUnlessOfLayout(request, opened.identity);
  const rom::Release& release = *releaseFor(request, opened.identity, true);
  const auto offset = tableOffset(opened.identity, release);
  const auto [source, sourceOffset] = patchSource(request, opened.identity, release, offset);
  if (opened.identity) noteOn(request, headerNote(*opened.identity), err);
  const auto current = onFile(request.romFile, [&] { return rom::readTimeTableAt(rom, offset); });
  const auto bytes = onFile(request.romFile, [&] {
    try {
      return format.write({rom.file, opened.state, current, request.times,
                           static_cast<std::uint32_t>(sourceOffset), opened.start, source});
    } catch (const rom::RomChanged& changed) {
      throw FileFailure{request.romFile, changed.what()};
    }
  });
  if (stream) {
    // Byte for byte: a 0x0A in a patch is no line end, and gets no CR before it on Windows.
    onFile(request.patchFile == "-" ? kStandardOutput : request.patchFile,
           [&] { platform::writeStream(*stream, std::string(bytes.begin(), bytes.end())); });
  } else if (!onFile(request.patchFile, [&] {
               return platform::writeNewFile(request.patchFile, bytes, request.force);
             })) {
    err << "vellmark-cli: " << shownName(request.patchFile)
        << " exists; give --force to replace it\n";
    return kFileFailure;
  }
  warnOfPatch(request, format, opened.identity, current, !stream, err);
  return kSuccess;
}

// Each file in turn, a "label: value" line per fact, or JSON; one that cannot be read is reported
// and the others still are, as md5sum does. The exit status is the worst of theirs.
int info(const Request& request, std::ostream& err) {
  int status = kSuccess;
  std::vector<InfoFacts> read;
  bool reportedOne = false;
  for (const std::string& romFile : request.romFiles) {
    std::optional<InfoFacts> found;
    try {
      found = infoOf(request, romFile, err);
    } catch (const FileFailure& failure) {
      status = std::max(status, reported(failure, err));
    } catch (const UsageRefusal& refusal) {
      status = std::max(status, reported(refusal, err));
    }
    if (!found) continue;
    if (request.json) {
      read.push_back(std::move(*found));
      continue;
    }
    // Several reports as head prints several files: each under its name, a blank line between.
    std::string text;
    if (request.romFiles.size() > 1) {
      if (std::exchange(reportedOne, true)) text += '\n';
      text += "==> ";
      text += shownName(romFile);
      text += " <==\n";
    }
    if (const auto* facts = std::get_if<RomFacts>(&*found))
      text += romReport(*facts);
    else
      text += patchReport(std::get<PatchFacts>(*found));
    print(text);
  }
  if (request.json) print(infoJson(read));
  return status;
}

int help(const Request& request, std::ostream&) {
  print(usage(request.helpOn));
  return kSuccess;
}

int run(const Request& request, std::ostream& err) {
  try {
    // Nothing is printed into a file of the command: `show ROM >> ROM` would append to the ROM,
    // and `info ROM 1<> ROM` write over its header.
    if (const auto into = outputAmongFilesOf(request))
      throw UsageRefusal{"standard output is " + *into + "; redirect it elsewhere"};
    if (request.action != Action::Version) return commandOf(request.action).run(request, err);
    print("vellmark-cli (Vellmark) " VELLMARK_VERSION
          "\n"
          "Copyright (C) 2026 The Vellmark developers\n"
          "License MIT: <https://opensource.org/licenses/MIT>\n");
    return kSuccess;
  } catch (const FileFailure& failure) {
    return reported(failure, err);
  } catch (const UsageRefusal& refusal) {
    return reported(refusal, err);
  }
}

}  // namespace cli
