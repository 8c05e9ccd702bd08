// What a ROM file is: its layout, and the release of a known clean dump.

#include "rom/rom_identity.h"

#include <algorithm>

#include "platform/os/crc32.h"

namespace rom {
namespace {

const Release* cleanDumpAt(std::span<const std::uint8_t> file, std::int64_t programOffset) {
  const auto at = static_cast<std::size_t>(programOffset);
  if (file.size() < at + kGameProgramRomSize) return nullptr;
  const std::uint32_t crc = platform::crc32(file.subspan(at, kGameProgramRomSize));
  for (const Release& release : kReleases)
    if (release.programCrc32 == crc) return &release;
  return nullptr;
}

}  // namespace

RomIdentity identifyRom(std::span<const std::uint8_t> file, std::int64_t fileSize) {
  RomIdentity identity;
  identity.layout = readRomLayout(file, fileSize);
  // A clean dump's program ROM is the game's, whatever a header says of it; one behind a wrong
  // trainer flag is looked for where the flag the other way round would put it.
  identity.release = cleanDumpAt(file, identity.layout.programOffset);
  if (!identity.release)
    if (const auto other = otherTrainerLayout(identity.layout, fileSize))
      if ((identity.release = cleanDumpAt(file, other->programOffset))) identity.layout = *other;
  if (identity.release && !identity.layout.notOfLayout.empty()) {
    // A clean dump behind a header of another cartridge's sizes: the dump's layout holds.
    identity.layout.notOfLayout.clear();
    identity.layout.romsSize = kGameProgramRomSize;
    identity.layout.bytesAfterRoms = fileSize - identity.layout.programOffset - kGameProgramRomSize;
  }
  if (identity.layout.notOfLayout.empty())
    identity.headerDisagrees = headerMismatch(identity.layout);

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

}  // namespace rom
