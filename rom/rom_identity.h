#pragma once

// What a ROM file is, as far as the time tables care: its layout, where its tables lie, and which
// clean dump it is.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/read_buffer.h"
#include "platform/os/byte_file.h"

#include "rom/ines_header.h"
#include "rom/releases.h"
#include "rom/rom_layout.h"
#include "rom/time_table.h"

namespace rom {

// What a file is, as far as the time tables care.
struct RomIdentity {
  // Where its program ROM lies: from its structure, or where a clean dump was found.
  RomLayout layout;
  // The clean dump whose program ROM this file holds, whatever its header's bytes.
  const Release* release = nullptr;
  // How the header misdescribes the game's cartridge, where the file has the game's layout.
  std::string headerDisagrees;
  // Each release's six times, where the file holds them, in the order of kReleases.
  std::array<std::optional<TimeTable>, kReleases.size()> tables;
};

// What a file is, from its first bytes (at least the header and the program ROM, where the file
// holds them) and its whole size.
RomIdentity identifyRom(std::span<const std::uint8_t> start, std::int64_t fileSize);
// The same, of a file given whole.
inline RomIdentity identifyRom(std::span<const std::uint8_t> file) {
  return identifyRom(file, static_cast<std::int64_t>(file.size()));
}

// The most of a file's first bytes that tell what it is: header, trainer and program ROM.
inline constexpr std::int64_t kIdentifyingSize =
    static_cast<std::int64_t>(kINesHeaderSize) + kTrainerSize + kGameProgramRomSize;

// The first `count` bytes of the ROM open in `file`, or all it has when it is shorter; a failure
// raises EInOutError. The file is left wherever the reading ends.
platform::ReadBuffer readRomStart(platform::ByteFile& file, std::int64_t count);

// The first bytes of a ROM, as many as tell what it is (its header and program ROM), and what
// they tell.
struct RomStart {
  std::vector<std::uint8_t> bytes;
  RomIdentity identity;
};

// What the ROM open in `file`, of `fileSize` bytes, is: read from its first bytes only, so that
// the memory it takes does not grow with the file.
RomStart readRomIdentity(platform::ByteFile& file, std::int64_t fileSize);

// Where the release's time table lies in this file.
inline std::int64_t tableOffsetIn(const RomIdentity& identity, const Release& release) {
  return tableOffsetIn(identity.layout, release);
}

}  // namespace rom
