// What info prints of a BPS or IPS patch.

#include "cli/patch_report.h"

#include <cstdio>

#include "cli/release_choice.h"
#include "rom/rom_identity.h"

namespace cli {
namespace {

std::string line(const std::string& label, const std::string& value) {
  return label + ": " + value + '\n';
}

using rom::bytesText;

std::string crcText(std::uint32_t crc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(crc));
  return text;
}

std::string placeText(const rom::TableChange& table) {
  return std::string(table.release->label) + (table.headerless ? ", headerless" : "") + ", bytes " +
         std::to_string(table.offset) + " to " +
         std::to_string(table.offset + rom::kLevelCount - 1);
}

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
  return kept;
}

std::string tableLines(const rom::TableChange& table, const char* kept) {
  std::string text = line("time table", placeText(table));
  for (int level = 0; level < rom::kLevelCount; ++level)
    text += line("Level " + std::to_string(level + 1), levelText(table.levels[level], kept));
  return text;
}

std::string tablesLines(const std::vector<rom::TableChange>& tables, const char* kept) {
  if (tables.empty()) return line("time table", "none written");
  std::string text;
  for (const rom::TableChange& table : tables) text += tableLines(table, kept);
  return text;
}

std::string bpsLines(const rom::BpsInspection& bps) {
  std::string text =
      line("source", bytesText(bps.sourceSize) + ", CRC-32 " + crcText(bps.sourceCrc32)) +
      line("target", bytesText(bps.targetSize) + ", CRC-32 " + crcText(bps.targetCrc32)) +
      line("metadata", bps.metadataSize == 0 ? "none" : bytesText(bps.metadataSize));
  text += line("source release", bps.sourceRelease
                                     ? cleanDumpText(*bps.sourceRelease) +
                                           (bps.sourceHeaderless ? ", headerless" : ", headered")
                                     : "not a known clean dump");
  return text + tablesLines(bps.tables, "unchanged") +
         line("bytes changed elsewhere", std::to_string(bps.changedElsewhere));
}

std::string ipsLines(const rom::IpsInspection& ips) {
  std::string text = line(
      "records", std::to_string(ips.records) + " (" + std::to_string(ips.runRecords) + " RLE)");
  text += line("bytes written", ips.bytesWritten == 0
                                    ? "0"
                                    : std::to_string(ips.bytesWritten) + ", within bytes " +
                                          std::to_string(ips.firstWritten) + " to " +
                                          std::to_string(ips.endWritten - 1));
  if (ips.truncatedTo) text += line("truncates the file to", bytesText(*ips.truncatedTo));
  return text + tablesLines(ips.tables, "not written") +
         line("bytes written elsewhere", std::to_string(ips.writtenElsewhere));
}

}  // namespace

std::string patchReport(platform::ByteFile& file, std::int64_t size, rom::PatchKind kind) {
  const std::string head = line("patch", rom::patchKindName(kind)) +
                           line("size", bytesText(static_cast<std::uint64_t>(size)));
  if (kind == rom::PatchKind::Bps) return head + bpsLines(rom::inspectBps(file, size));
  return head + ipsLines(rom::inspectIps(file, size));
}

}  // namespace cli
