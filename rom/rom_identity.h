#pragma once

// What a ROM file is, as far as the time tables care: its header, whether it has the game's
// layout, where its tables lie, and which clean dump it is.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/read_buffer.h"
#include "platform/os/byte_file.h"

#include "rom/ines_header.h"
#include "rom/releases.h"
#include "rom/time_table.h"

namespace rom {

// The game's cartridge: mapper 7 (AxROM), 128 KiB of program ROM, 8 KiB of character RAM only.
inline constexpr int kGameMapper = 7;
inline constexpr std::int64_t kGameProgramRomSize = 128 * 1024;
inline constexpr std::int64_t kGameCharacterRamSize = 8 * 1024;

// A count of bytes as the messages give it: "1 byte", "16 bytes".
std::string bytesText(std::uint64_t count);

// What a file is, as far as the time tables care.
struct RomIdentity {
  std::optional<INesHeader> header;
  // The file starts as a header does, and ends before the header's 16 bytes.
  bool headerCutShort = false;
  // No header and exactly the program ROM's size: every table lies a header's size earlier.
  bool headerless = false;
  // Empty when the file is of the game's layout or a known dump; otherwise why it is neither.
  std::string notOfLayout;
  // Where the program ROM lies in the file: after the header and its trainer, if there are any.
  std::size_t programOffset = 0;
  // The ROMs alone: the clean dump's program ROM, or the ROMs the header sizes, as far as the
  // file holds them; and the bytes past them (an overdump, or junk).
  std::int64_t romsSize = 0;
  std::int64_t bytesAfterRoms = 0;
  // The clean dump whose program ROM this file holds, whatever its header's bytes.
  const Release* release = nullptr;
  // For a clean dump behind a header that does not describe it: how the header is wrong.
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

// Where the release's time table lies in this file: where the release's table says for a headered
// file (or any file not of the layout), a header's size earlier in a headerless one, a trainer's
// later behind a trainer.
std::int64_t tableOffsetIn(const RomIdentity& identity, const Release& release);

}  // namespace rom
