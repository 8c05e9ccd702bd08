// What info prints of a ROM, and the notes show, set and patch add about it.

#include "cli/rom_report.h"

#include <algorithm>
#include <cstdio>

#include <utility>

#include "cli/release_choice.h"

namespace cli {
namespace {

// Shared by info's header line and layoutNote, so both word it alike. The 16 bytes are the iNES
// header such a file lacks.
const std::string kHeaderlessTable = "its table lies 16 bytes earlier";

// Ends with the newline, so callers join lines with + and an empty string stands for no line.
std::string line(const std::string& label, const std::string& value) {
  return label + ": " + value + '\n';
}

// `which` is joined straight onto the label and so brings its own leading space, as in " without
// header".
std::string hashLines(const platform::Hashes& hashes, const std::string& which) {
  return line("CRC-32" + which, crc32Text(hashes.crc32, Letters::Upper)) +
         line("MD5" + which, hexText(hashes.md5, Letters::Upper)) +
         line("SHA-1" + which, hexText(hashes.sha1, Letters::Upper));
}

// Expects a size of zero or more: a negative one would turn into a huge number in the cast.
std::string sizeText(std::int64_t size) {
  return size == 0 ? "none" : rom::bytesText(static_cast<std::uint64_t>(size));
}

// What a NES 2.0 header says of the board's character RAM and of the console it is timed for,
// and whether that console is another than the one the game counts for.
std::string nes2Lines(const RomFacts& facts) {
  // Read without a check, so this may be called only where a header was found, as cartridgeLines
  // does.
  const auto& header = facts.identity.layout.header;
  std::string text;
  if (const auto ram = header->characterRamSize) {
    // The game's RAM size is held against the header only for a known dump or a ROM of the game's
    // layout; for another ROM it would mean nothing.
    const bool game = facts.identity.release || facts.identity.layout.notOfLayout.empty();
    text += line("character RAM",
                 sizeText(*ram) + (game && *ram != rom::kGameCharacterRamSize
                                       ? ", not the " + std::to_string(rom::kGameCharacterRamSize) +
                                             " of the game's board"
                                       : ""));
  }
  if (!header->timing) return text;
  std::string timing(rom::timingName(*header->timing));
  if (timingDisagrees(facts)) {
    // The pointer needs no test here: timingDisagrees is false when timedRelease gives null.
    const rom::Release& release = *timedRelease(facts);
    timing += ", but " + std::string(release.label) + " is timed for " +
              std::string(rom::timingName(release.timing)) +
              ": emulators that honour the header run it, and its level clock, at the wrong speed";
  }
  return text + line("timing", timing);
}

std::string cartridgeLines(const RomFacts& facts) {
  const auto& identity = facts.identity;
  const auto& header = identity.layout.header;
  if (!header) {
    const std::string unknown = "unknown (no header)";
    // The cut-short case is tested first, then headerless; a plain "none" is left for a file that
    // is neither.
    const std::string none =
        identity.layout.headerCutShort ? "cut short (the file ends inside its " +
                                             std::to_string(rom::kINesHeaderSize) + " bytes)"
        : identity.layout.headerless() ? "none (a headerless ROM: " + kHeaderlessTable + ")"
                                       : "none";
    // Without a header the mapper and character ROM cannot be told, but a headerless program ROM
    // has a measured size. It is called the whole file only when no bytes follow it.
    return line("header", none) + line("mapper", unknown) +
           line("program ROM",
                identity.layout.headerless()
                    ? rom::bytesText(identity.layout.romsSize) +
                          (identity.layout.bytesAfterRoms == 0 ? " (the whole file)" : "")
                    : unknown) +
           line("character ROM", unknown);
  }
  const std::string pastEnd =
      header->sizesPastEnd ? ", its ROM sizes past the end of the file" : "";
  // The sizes below are the header's own claims, so the first line says when they run past the end
  // of the file. nes2Lines adds nothing where the header gives neither character RAM nor timing.
  return line("header", std::string(rom::headerKindName(header->kind)) + pastEnd) +
         line("mapper", std::to_string(header->mapper)) +
         line("program ROM", rom::bytesText(header->programRomSize)) +
         line("character ROM", sizeText(header->characterRomSize)) + nes2Lines(facts) +
         (identity.layout.trainer
              ? line("trainer", rom::bytesText(rom::kTrainerSize) +
                                    " before the program ROM: its table lies " +
                                    rom::bytesText(rom::kTrainerSize) + " later")
              : "");
}

// Bytes past the ROMs the header sizes, or past the headerless program ROM.
std::string overdumpLine(const rom::RomIdentity& identity) {
  if (identity.layout.bytesAfterRoms == 0) return {};
  return line("after the ROMs", rom::bytesText(identity.layout.bytesAfterRoms) +
                                    (identity.layout.header ? " past what the header sizes"
                                                            : " past the program ROM") +
                                    " (an overdump, or junk)");
}

// What is said beside a ROM's release, or its layout, when its header does not describe it.
std::string disagreement(const rom::RomIdentity& identity) {
  // Starts with a comma to follow a phrase, and expects headerDisagrees to hold a reason, which
  // the callers check first.
  return ", behind a header that does not describe it (" + identity.headerDisagrees + ")";
}

std::string releaseText(const rom::RomIdentity& identity) {
  // A known release is tested before the layout, so a dump is named even if notOfLayout holds a
  // reason. The last return needs that reason, which the second test has shown to be there.
  if (identity.release)
    return cleanDumpText(*identity.release) +
           (identity.headerDisagrees.empty() ? "" : disagreement(identity));
  if (identity.layout.notOfLayout.empty())
    return "the game's layout, not a known dump (edited, or another mapper-7 game)" +
           (identity.headerDisagrees.empty() ? "" : disagreement(identity));
  return "not a Marble Madness ROM: " + identity.layout.notOfLayout;
}

// Whether the SHA-1 confirms what the CRC-32 found, for a clean dump.
std::string sha1Line(const RomFacts& facts) {
  const auto confirmed = sha1Confirmed(facts);
  if (!confirmed) return {};
  return line("clean dump's SHA-1",
              *confirmed ? "matches"
                         : "does not match (the program ROM has the dump's CRC-32, not its bytes)");
}

std::string timeLines(const RomFacts& facts) {
  // Returns before the table's offset is read: romFacts sets the offset only along with a release.
  if (!facts.table.release)
    return line("time table", "not known (" + releaseNotTold() + "; give --region)");
  const std::int64_t offset = *facts.tableOffset;
  // Both ends are inclusive, hence the - 1: with six levels, a table at 100 is shown as bytes 100
  // to 105.
  std::string text = line(
      "time table", std::string(facts.table.release->label) + ", bytes " + std::to_string(offset) +
                        " to " + std::to_string(offset + rom::kLevelCount - 1) +
                        (facts.table.by == TableChosen::Suggested ? ", as its times suggest" : ""));
  for (int level = 0; level < rom::kLevelCount; ++level) {
    const auto& time = facts.times[static_cast<std::size_t>(level)];
    text += line("Level " + std::to_string(level + 1),
                 time ? std::to_string(*time) : "past the end of the file");
  }
  return text;
}

}  // namespace

std::string hexText(std::span<const std::uint8_t> bytes, Letters letters) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    // Room for two digits and the terminating zero. The 02 in the format keeps a leading zero, so
    // 0x0A gives "0A" and every byte takes two characters.
    char pair[3];
    std::snprintf(pair, sizeof pair, letters == Letters::Upper ? "%02X" : "%02x", byte);
    text += pair;
  }
  return text;
}

std::string crc32Text(std::uint32_t crc, Letters letters) {
  // Shifting puts the high byte first whatever the machine's byte order: 0x0012ABCD becomes 00,
  // 12, AB, CD and reads "0012ABCD".
  const std::uint8_t bytes[] = {
      static_cast<std::uint8_t>(crc >> 24), static_cast<std::uint8_t>(crc >> 16),
      static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
  return hexText(bytes, letters);
}

std::string notOfLayoutText(const rom::RomIdentity& identity) {
  return "not a Marble Madness ROM (" + identity.layout.notOfLayout + ")";
}

std::string headerNote(const rom::RomIdentity& identity) {
  if (identity.headerDisagrees.empty()) return {};
  // Without a release the note speaks of the layout's tables; with one, of the dump's own table.
  if (!identity.release)
    return "not a known dump" + disagreement(identity) +
           "; its tables are read where the game's layout puts them";
  return "a clean dump of " + std::string(identity.release->dumpName) + disagreement(identity) +
         "; the dump's table is used";
}

std::string layoutNote(const rom::RomIdentity& identity) {
  // The first case that applies wins, so a ROM outside the layout gets that note even when its
  // header disagrees too.
  if (!identity.layout.notOfLayout.empty())
    return notOfLayoutText(identity) + "; the times shown are the bytes where the game keeps them";
  if (identity.layout.headerless()) return "a headerless ROM: " + kHeaderlessTable;
  return headerNote(identity);
}

std::optional<platform::ByteRange> withoutHeader(const rom::RomIdentity& identity) {
  // Such a file is already the ROMs alone, so a second hashing would repeat the first; romHashes
  // then falls back to the whole file's.
  if (!identity.layout.header && identity.layout.bytesAfterRoms == 0) return std::nullopt;
  const auto from = static_cast<std::uint64_t>(identity.layout.programOffset);
  // The end is one past the last byte: a program ROM at 16 with 131072 bytes of ROMs gives 16 and
  // 131088.
  return platform::ByteRange{from, from + static_cast<std::uint64_t>(identity.layout.romsSize)};
}

RomFacts romFacts(std::string name, std::span<const std::uint8_t> start, std::int64_t size,
                  const rom::RomIdentity& identity, platform::FileHashes hashes,
                  TableChoice table) {
  // The values must follow the order of RomFacts' members. The offset and times start empty and
  // stay so when no release is known, which timeLines and romJson rely on.
  RomFacts facts{std::move(name), size, identity, std::move(hashes), table, std::nullopt, {}};
  if (!table.release) return facts;
  facts.tableOffset = rom::tableOffsetIn(identity, *table.release);
  for (std::size_t level = 0; level < facts.times.size(); ++level) {
    // `start` must reach past the table, since a time beyond it is reported as past the end of the
    // file. With the table at 100 and 103 bytes in `start`, the first three levels get times and
    // the rest stay empty.
    const auto at = static_cast<std::size_t>(*facts.tableOffset) + level;
    if (at < start.size()) facts.times[level] = start[at];
  }
  return facts;
}

const platform::Hashes& romHashes(const RomFacts& facts) {
  // Returns a reference into `facts`, which must outlive its use.
  return facts.hashes.part ? *facts.hashes.part : facts.hashes.whole;
}

std::optional<bool> sha1Confirmed(const RomFacts& facts) {
  const rom::Release* release = facts.identity.release;
  if (!release) return std::nullopt;
  // Compared as text, so the case asked for here must match that of programSha1.
  return hexText(romHashes(facts).sha1, Letters::Upper) == release->programSha1;
}

const rom::Release* timedRelease(const RomFacts& facts) {
  // An identified dump goes before the table's release, so reading it at another region's table
  // does not change the clock it is judged by. Null when neither is known.
  return facts.identity.release ? facts.identity.release : facts.table.release;
}

bool timingDisagrees(const RomFacts& facts) {
  const auto& header = facts.identity.layout.header;
  const rom::Release* release = timedRelease(facts);
  // With no header, no timing in it or no release there is nothing to compare, and that counts as
  // agreement.
  if (!header || !header->timing || !release) return false;
  // A header for both consoles, or for a Dendy, leaves the choice to the emulator.
  const rom::Timing timing = *header->timing;
  // A PAL header on an NTSC release gives true; a Dendy one gives false on any release.
  return (timing == rom::Timing::Ntsc || timing == rom::Timing::Pal) && timing != release->timing;
}

std::string romReport(const RomFacts& facts) {
  std::string text = line("size", rom::bytesText(static_cast<std::uint64_t>(facts.size))) +
                     cartridgeLines(facts) + overdumpLine(facts.identity) +
                     hashLines(facts.hashes.whole, "");
  // The ROMs alone, as checksum databases list them: no header, trainer or bytes after them.
  if (facts.hashes.part) text += hashLines(*facts.hashes.part, " without header");
  // The release comes before the SHA-1 line that confirms it, and that line is left out when the
  // ROM is no known dump.
  return text + line("release", releaseText(facts.identity)) + sha1Line(facts) + timeLines(facts);
}

}  // namespace cli
