// What info tells of a BPS or IPS patch.

#include "cli/patch_report.h"

#include <cstdio>
#include <utility>

#include "cli/release_choice.h"
#include "rom/rom_identity.h"

namespace cli {
namespace {

std::string line(const std::string& label, const std::string& value) {
  return label + ": " + value + '\n';
}

using rom::bytesText;

// Upper-case digits for the report, where the JSON has lower-case ones. The buffer holds 8 digits
// and the closing null, and short values are padded: 0x1A2B gives "00001A2B".
std::string crcText(std::uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
  return text;
}

std::string tablePlaceText(const rom::TableChange& table) {
  // A table behind a header is where the release's offset says: nothing more is said of it.
  const std::string place =
      table.place == rom::ProgramPlace::Headered ? "" : ", " + placeText(table.place);
  // Both ends are inclusive, one byte for each level: with six levels, a table at offset 100 reads
  // "bytes 100 to 105".
  return std::string(table.release->label) + place + ", bytes " + std::to_string(table.offset) +
         " to " + std::to_string(table.offset + rom::kLevelCount - 1);
}

// Where the source holds its program ROM, and what lies past it.
std::string layoutText(const rom::SourceLayout& layout) {
  // The range below counts from the start of the source file, not of the program ROM.
  const std::int64_t from = rom::programOffsetAt(layout.place);
  std::string text = placeText(layout.place) + ", its program ROM ";
  // An empty program ROM has no last byte, and the subtraction would give an end before the start,
  // so it gets words instead. One of 131072 bytes from byte 16 reads "at bytes 16 to 131087".
  text += layout.programSize == 0 ? "past its end"
                                  : "at bytes " + std::to_string(from) + " to " +
                                        std::to_string(from + layout.programSize - 1);
  // Holds for an empty program ROM too, which then reads "past its end, cut short".
  if (layout.programSize < rom::kGameProgramRomSize) text += ", cut short";
  if (layout.bytesAfter > 0)
    text += ", then " + bytesText(static_cast<std::uint64_t>(layout.bytesAfter)) +
            " (an overdump, or junk)";
  return text;
}

// `kept` is the wording for a time the patch leaves alone, which the caller picks by format:
// "unchanged" for BPS, "not written" for IPS.
std::string levelText(const rom::LevelChange& change, const char* kept) {
  switch (change.kind) {
    case rom::LevelChange::Kind::Set:
      return std::to_string(change.value);
    case rom::LevelChange::Kind::Copied:
      return "byte " + std::to_string(change.from) + " of the ROM, copied";
    case rom::LevelChange::Kind::Missing:
      return "past the end of the patched ROM";
    case rom::LevelChange::Kind::Kept:
      break;
  }
  // Reached for Kept, which leaves the switch by its break.
  return kept;
}

std::string tableLines(const rom::TableChange& table, const char* kept) {
  std::string text = line("time table", tablePlaceText(table));
  // Levels are counted from 0 in the table and from 1 in the report.
  for (int level = 0; level < rom::kLevelCount; ++level)
    text += line("Level " + std::to_string(level + 1), levelText(table.levels[level], kept));
  return text;
}

std::string tablesLines(const std::vector<rom::TableChange>& tables, const char* kept) {
  // Without this line a patch that touches no table would say nothing at all about the times.
  if (tables.empty()) return line("time table", "none written");
  std::string text;
  for (const rom::TableChange& table : tables) text += tableLines(table, kept);
  return text;
}

std::string inspectionLines(const rom::BpsInspection& bps) {
  std::string text =
      line("source", bytesText(bps.sourceSize) + ", CRC-32 " + crcText(bps.sourceCrc32)) +
      line("target", bytesText(bps.targetSize) + ", CRC-32 " + crcText(bps.targetCrc32)) +
      line("metadata", bps.metadataSize == 0 ? "none" : bytesText(bps.metadataSize));
  text += line("source release",
               bps.sourceRelease
                   ? cleanDumpText(*bps.sourceRelease)
                   : "unknown (the source is no clean dump headerless or behind the plain iNES "
                     "header)");
  // An unknown layout leaves its line out, whereas an unknown release is spelled out above.
  if (bps.sourceLayout) text += line("source layout", layoutText(*bps.sourceLayout));
  return text + tablesLines(bps.tables, "unchanged") +
         line("bytes changed elsewhere", std::to_string(bps.changedElsewhere));
}

std::string inspectionLines(const rom::IpsInspection& ips) {
  std::string text = line(
      "records", std::to_string(ips.records) + " (" + std::to_string(ips.runRecords) + " RLE)");
  // endWritten is one past the last byte written, hence the 1 taken off. With no bytes written the
  // range means nothing, so a plain 0 stands alone.
  text += line("bytes written", ips.bytesWritten == 0
                                    ? "0"
                                    : std::to_string(ips.bytesWritten) + ", within bytes " +
                                          std::to_string(ips.firstWritten) + " to " +
                                          std::to_string(ips.endWritten - 1));
  // Tests whether a length is given, not whether it is above zero, so a cut to 0 bytes is still
  // reported.
  if (ips.truncatedTo) text += line("truncates the file to", bytesText(*ips.truncatedTo));
  return text + tablesLines(ips.tables, "not written") +
         line("bytes written elsewhere", std::to_string(ips.writtenElsewhere));
}

}  // namespace

PatchFacts patchFacts(std::string name, platform::ByteFile& file, std::int64_t size,
                      const rom::PatchFormat& format) {
  // Keeps a pointer to the format, not a copy, so the format must outlive the facts. The values
  // stand in the order of the struct's fields.
  return {std::move(name), size, &format, format.inspect(file, size)};
}

// The words have to fit both after a comma in a table's line and at the start of the source
// layout's line.
std::string placeText(rom::ProgramPlace place) {
  switch (place) {
    case rom::ProgramPlace::Headerless:
      return "headerless";
    case rom::ProgramPlace::BehindTrainer:
      return "behind a header and a trainer";
    case rom::ProgramPlace::Headered:
      break;
  }
  return "headered";
}

std::string patchReport(const PatchFacts& facts) {
  // The format is followed without a check and is null in a default PatchFacts, so the facts
  // should come from patchFacts().
  return line("patch", std::string(facts.format->displayName)) +
         line("size", bytesText(static_cast<std::uint64_t>(facts.size))) +
         std::visit([](const auto& inspection) { return inspectionLines(inspection); },
                    facts.inspection);
}

}  // namespace cli
