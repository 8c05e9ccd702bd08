// The layout of a ROM file, read from its header, its trainer and its size.

#include "rom/rom_layout.h"

#include <algorithm>

namespace rom {
namespace {

constexpr auto kHeaderSize = static_cast<std::int64_t>(kINesHeaderSize);

bool isZipArchive(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && std::equal(file.begin(), file.begin() + 4, "PK\x03\x04");
}

// A header that sizes ROMs other than the game's, all of them in the file: another cartridge's.
bool sizesAnotherCartridge(const INesHeader& header, std::int64_t programOffset,
                           std::int64_t fileSize) {
  if (header.programRomSize == kGameProgramRomSize && header.characterRomSize == 0) return false;
  const std::int64_t room = fileSize - programOffset;
  return header.programRomSize <= room && header.characterRomSize <= room - header.programRomSize;
}

// Why a file is not of the game's layout, or nothing when it is.
std::string notOfLayout(const RomLayout& layout, std::span<const std::uint8_t> start,
                        std::int64_t fileSize) {
  if (layout.header) {
    if (sizesAnotherCartridge(*layout.header, layout.programOffset, fileSize))
      return headerMismatch(layout);
    const std::int64_t needed = layout.programOffset + kGameProgramRomSize;
    if (fileSize < needed)
      return "the file ends inside its program ROM: " +
             bytesText(static_cast<std::uint64_t>(fileSize)) + ", not " + std::to_string(needed);
    return {};
  }
  if (layout.headerCutShort)
    return "an iNES header cut short: " + bytesText(static_cast<std::uint64_t>(fileSize)) +
           ", not " + std::to_string(kINesHeaderSize);
  if (isZipArchive(start)) return "a zip archive: unpack the ROM from it first";
  if (fileSize < kGameProgramRomSize)
    return "no iNES header, and " + bytesText(static_cast<std::uint64_t>(fileSize)) + ", not " +
           std::to_string(kGameProgramRomSize);
  return {};
}

// The layout's ROMs and what is past them, from where its program ROM starts.
RomLayout sized(RomLayout layout, std::span<const std::uint8_t> start, std::int64_t fileSize) {
  layout.notOfLayout = notOfLayout(layout, start, fileSize);
  const std::int64_t held = std::max<std::int64_t>(fileSize - layout.programOffset, 0);
  std::int64_t roms = held;
  if (layout.notOfLayout.empty())
    roms = kGameProgramRomSize;
  else if (layout.header) {
    // Each size as far as the file holds it: a NES 2.0 size may be past any file's.
    const std::int64_t program = std::min(layout.header->programRomSize, held);
    roms = program + std::min(layout.header->characterRomSize, held - program);
  }
  layout.romsSize = roms;
  layout.bytesAfterRoms = held - layout.romsSize;
  return layout;
}

RomLayout withTrainer(RomLayout layout, bool trainer) {
  layout.trainer = trainer;
  layout.programOffset = kHeaderSize + (trainer ? kTrainerSize : 0);
  return layout;
}

}  // namespace

std::string bytesText(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

RomLayout readRomLayout(std::span<const std::uint8_t> start, std::int64_t fileSize) {
  RomLayout layout;
  layout.header = readINesHeader(start, fileSize);
  if (!layout.header) {
    layout.headerCutShort = fileSize < kHeaderSize && startsAsAHeader(start);
    return sized(layout, start, fileSize);
  }
  // A flagged trainer the file has no room for beside the program ROM is a wrong flag.
  const bool held =
      layout.header->trainer && fileSize >= kHeaderSize + kTrainerSize + kGameProgramRomSize;
  return sized(withTrainer(layout, held), start, fileSize);
}

std::optional<RomLayout> otherTrainerLayout(const RomLayout& layout, std::int64_t fileSize) {
  if (!layout.header) return std::nullopt;
  const RomLayout other = withTrainer(layout, !layout.trainer);
  if (fileSize < other.programOffset + kGameProgramRomSize) return std::nullopt;
  RomLayout found = other;
  found.notOfLayout.clear();
  found.romsSize = kGameProgramRomSize;
  found.bytesAfterRoms = fileSize - other.programOffset - kGameProgramRomSize;
  return found;
}

std::int64_t tableOffsetIn(const RomLayout& layout, const Release& release) {
  // Behind a header, whatever the cartridge, the program ROM starts after it and its trainer.
  if (!layout.header && !layout.notOfLayout.empty()) return release.tableOffset;
  return release.tableOffset + layout.programOffset - kHeaderSize;
}

std::string headerMismatch(const RomLayout& layout) {
  if (!layout.header) return {};
  const INesHeader& header = *layout.header;
  if (header.mapper != kGameMapper)
    return "mapper " + std::to_string(header.mapper) + ", not " + std::to_string(kGameMapper);
  if (header.programRomSize != kGameProgramRomSize)
    return bytesText(static_cast<std::uint64_t>(header.programRomSize)) + " of program ROM, not " +
           std::to_string(kGameProgramRomSize);
  if (header.characterRomSize != 0)
    return bytesText(static_cast<std::uint64_t>(header.characterRomSize)) +
           " of character ROM, not none";
  if (header.trainer && !layout.trainer) return "a trainer flagged, and none in the file";
  if (!header.trainer && layout.trainer) return "a trainer it does not flag";
  return {};
}

}  // namespace rom
