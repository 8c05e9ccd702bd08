// What a ROM file is: its header, sizes and layout, and the release of a known clean dump.

#include "rom/rom_identity.h"

#include <algorithm>

#include "platform/os/crc32.h"

namespace rom {
namespace {

std::string bytesText(std::int64_t count) { return std::to_string(count) + " bytes"; }

bool isZipArchive(std::span<const std::uint8_t> file) {
  return file.size() >= 4 && std::equal(file.begin(), file.begin() + 4, "PK\x03\x04");
}

// Why a header does not describe the game's cartridge, or nothing when it does.
std::string headerMismatch(const INesHeader& header, std::int64_t fileSize) {
  if (header.mapper != kGameMapper)
    return "mapper " + std::to_string(header.mapper) + ", not " + std::to_string(kGameMapper);
  if (header.programRomSize != kGameProgramRomSize)
    return bytesText(header.programRomSize) + " of program ROM, not " +
           std::to_string(kGameProgramRomSize);
  if (header.characterRomSize != 0)
    return bytesText(header.characterRomSize) + " of character ROM, not none";
  if (header.trainer) return "a trainer before its program ROM";
  if (fileSize < static_cast<std::int64_t>(kINesHeaderSize) + kGameProgramRomSize)
    return "the file ends inside its program ROM (" + bytesText(fileSize) + ", not " +
           std::to_string(kINesHeaderSize + kGameProgramRomSize) + ")";
  return {};
}

}  // namespace

RomIdentity identifyRom(std::span<const std::uint8_t> file, std::int64_t fileSize) {
  RomIdentity identity;
  identity.header = readINesHeader(file, fileSize);
  identity.programOffset = identity.header ? kINesHeaderSize : 0;
  identity.headerless = !identity.header && fileSize == kGameProgramRomSize;
  // A clean dump's program ROM is the game's, whatever a header says of it.
  if (file.size() >= identity.programOffset + kGameProgramRomSize) {
    const std::uint32_t crc =
        platform::crc32(file.subspan(identity.programOffset, kGameProgramRomSize));
    for (const Release& release : kReleases)
      if (release.programCrc32 == crc) identity.release = &release;
  }
  if (identity.release || identity.headerless) return identity;
  if (identity.header)
    identity.notOfLayout = headerMismatch(*identity.header, fileSize);
  else if (isZipArchive(file))
    identity.notOfLayout = "a zip archive: unpack the ROM from it first";
  else
    identity.notOfLayout = "no iNES header, and " + bytesText(fileSize) + ", not " +
                           std::to_string(kGameProgramRomSize);
  return identity;
}

std::vector<std::uint8_t> readRomStart(platform::ByteFile& file, std::int64_t count) {
  file.seek(0);
  file.check();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const std::size_t read = file.readChunk(std::span(bytes).subspan(filled));
    file.check();
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  return bytes;
}

RomIdentity identifyOpenRom(platform::ByteFile& file, std::int64_t fileSize) {
  const auto start =
      readRomStart(file, std::min<std::int64_t>(fileSize, kINesHeaderSize + kGameProgramRomSize));
  return identifyRom(start, fileSize);
}

std::int64_t tableOffsetIn(const RomIdentity& identity, const Release& release) {
  return identity.headerless ? release.tableOffset - static_cast<std::int64_t>(kINesHeaderSize)
                             : release.tableOffset;
}

}  // namespace rom
