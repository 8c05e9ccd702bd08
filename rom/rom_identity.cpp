// What a ROM file is: its header, sizes and layout, and the release of a known clean dump.

#include "rom/rom_identity.h"

#include <algorithm>

#include "platform/os/crc32.h"

namespace rom {
namespace {

bool isZipArchive(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && std::equal(file.begin(), file.begin() + 4, "PK\x03\x04");
}

// Why a header does not describe the game's cartridge, or nothing when it does.
std::string headerMismatch(const INesHeader& header) {
  if (header.mapper != kGameMapper)
    return "mapper " + std::to_string(header.mapper) + ", not " + std::to_string(kGameMapper);
  if (header.programRomSize != kGameProgramRomSize)
    return bytesText(header.programRomSize) + " of program ROM, not " +
           std::to_string(kGameProgramRomSize);
  if (header.characterRomSize != 0)
    return bytesText(header.characterRomSize) + " of character ROM, not none";
  return {};
}

const Release* cleanDumpAt(std::span<const std::uint8_t> file, std::size_t programOffset) {
  if (file.size() < programOffset + kGameProgramRomSize) return nullptr;
  const std::uint32_t crc = platform::crc32(file.subspan(programOffset, kGameProgramRomSize));
  for (const Release& release : kReleases)
    if (release.programCrc32 == crc) return &release;
  return nullptr;
}

// Why a file that is no known dump is not of the game's layout, or nothing when it is.
std::string notOfLayout(const RomIdentity& identity, std::span<const std::uint8_t> file,
                        std::int64_t fileSize) {
  if (identity.header) {
    if (std::string mismatch = headerMismatch(*identity.header); !mismatch.empty()) return mismatch;
    const auto needed = static_cast<std::int64_t>(identity.programOffset) + kGameProgramRomSize;
    if (fileSize < needed)
      return "the file ends inside its program ROM: " + bytesText(fileSize) + ", not " +
             std::to_string(needed);
    return {};
  }
  if (identity.headerless) return {};
  if (identity.headerCutShort)
    return "an iNES header cut short: " + bytesText(fileSize) + ", not " +
           std::to_string(kINesHeaderSize);
  if (isZipArchive(file)) return "a zip archive: unpack the ROM from it first";
  return "no iNES header, and " + bytesText(fileSize) + ", not " +
         std::to_string(kGameProgramRomSize);
}

// How many bytes of ROM the file holds after its header: the clean dump's program ROM, or the
// ROMs a header sizes; a file of neither kind is all ROM.
std::int64_t romsSized(const RomIdentity& identity, std::int64_t held) {
  if (identity.release || identity.headerless) return kGameProgramRomSize;
  if (identity.header) return identity.header->programRomSize + identity.header->characterRomSize;
  return held;
}

}  // namespace

std::string bytesText(std::uint64_t count) {
  return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

RomIdentity identifyRom(std::span<const std::uint8_t> file, std::int64_t fileSize) {
  RomIdentity identity;
  identity.header = readINesHeader(file, fileSize);
  if (identity.header)
    identity.programOffset =
        kINesHeaderSize + (identity.header->trainer ? static_cast<std::size_t>(kTrainerSize) : 0);
  // A clean dump's program ROM is the game's, whatever a header says of it.
  identity.release = cleanDumpAt(file, identity.programOffset);
  identity.headerless =
      !identity.header && (fileSize == kGameProgramRomSize || identity.release != nullptr);
  identity.headerCutShort = !identity.header &&
                            fileSize < static_cast<std::int64_t>(kINesHeaderSize) &&
                            startsAsAHeader(file);
  if (identity.release && identity.header)
    identity.headerDisagrees = headerMismatch(*identity.header);
  if (!identity.release) identity.notOfLayout = notOfLayout(identity, file, fileSize);

  const std::int64_t held =
      std::max<std::int64_t>(fileSize - static_cast<std::int64_t>(identity.programOffset), 0);
  identity.romsSize = std::min(romsSized(identity, held), held);
  identity.bytesAfterRoms = held - identity.romsSize;

  for (std::size_t i = 0; i < kReleases.size(); ++i) {
    const auto at = static_cast<std::size_t>(tableOffsetIn(identity, kReleases[i]));
    if (at + kLevelCount > file.size()) continue;
    TimeTable table;
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), kLevelCount, table.begin());
    identity.tables[i] = table;
  }
  return identity;
}

platform::ReadBuffer readRomStart(platform::ByteFile& file, std::int64_t count) {
  file.seek(0);
  file.check();
  platform::ReadBuffer start(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  std::size_t filled = 0;
  while (filled < start.room().size()) {
    const std::size_t read = file.readChunk(start.room().subspan(filled));
    file.check();
    if (read == 0) break;
    filled += read;
  }
  start.keep(filled);
  return start;
}

RomStart readRomIdentity(platform::ByteFile& file, std::int64_t fileSize) {
  const auto read = readRomStart(file, std::min(fileSize, kIdentifyingSize));
  RomStart start{{read.bytes().begin(), read.bytes().end()}, {}};
  start.identity = identifyRom(start.bytes, fileSize);
  return start;
}

std::int64_t tableOffsetIn(const RomIdentity& identity, const Release& release) {
  // A file of neither kind is read at the offsets as they stand, as the window reads it.
  if (!identity.notOfLayout.empty()) return release.tableOffset;
  return release.tableOffset + static_cast<std::int64_t>(identity.programOffset) -
         static_cast<std::int64_t>(kINesHeaderSize);
}

std::optional<RomsStretch> romsAloneIn(const RomIdentity& identity) {
  if (!identity.header && identity.bytesAfterRoms == 0) return std::nullopt;
  const auto from = static_cast<std::uint64_t>(identity.programOffset);
  return RomsStretch{from, from + static_cast<std::uint64_t>(identity.romsSize)};
}

}  // namespace rom
