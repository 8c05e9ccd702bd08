#pragma once

// The layout of a ROM file: where its program ROM starts and ends, read from the file's structure
// alone (its header, a trainer the header flags and the file holds, its size), so that an edit of
// the times leaves it as it was. A clean dump's CRC-32 only confirms a layout.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "rom/ines_header.h"
#include "rom/releases.h"

namespace rom {

// The game's cartridge: mapper 7 (AxROM), 128 KiB of program ROM, 8 KiB of character RAM only.
inline constexpr int kGameMapper = 7;
inline constexpr std::int64_t kGameProgramRomSize = 128 * 1024;
inline constexpr std::int64_t kGameCharacterRamSize = 8 * 1024;

// The header a clean dump is commonly kept behind: the plain iNES header of the game's cartridge,
// bytes 7 to 15 empty, with either mirroring bit, which the board ignores.
constexpr std::array<std::uint8_t, kINesHeaderSize> plainGameHeader(bool verticalMirroring) {
  return {'N',
          'E',
          'S',
          0x1A,
          static_cast<std::uint8_t>(kGameProgramRomSize / kProgramBankSize),
          0,
          static_cast<std::uint8_t>((kGameMapper & 0x0F) << 4 | (verticalMirroring ? 1 : 0)),
          static_cast<std::uint8_t>(kGameMapper & 0xF0)};
}

// Where a file's program ROM lies, and what lies around it.
struct RomLayout {
  std::optional<INesHeader> header;
  // The file starts as a header does, and ends before the header's 16 bytes.
  bool headerCutShort = false;
  // kTrainerSize bytes between the header and the program ROM: the header flags them and the
  // file holds them, or a clean dump was found behind them.
  bool trainer = false;
  std::int64_t programOffset = 0;
  // The ROMs alone: the game's program ROM, or the ROMs a header of another cartridge sizes, as
  // far as the file holds them; and the bytes past them (an overdump, or junk).
  std::int64_t romsSize = 0;
  std::int64_t bytesAfterRoms = 0;
  // Empty when the file has the game's layout; otherwise why it has not.
  std::string notOfLayout;

  // No header, and the game's layout: every table lies a header's size earlier.
  bool headerless() const { return !header && notOfLayout.empty(); }
  bool operator==(const RomLayout&) const = default;
};

// The layout of a file, from its first bytes (at least its header) and its whole size: no iNES
// mark means no header; a trainer only where the header flags one and the file holds it; bytes
// past the game's program ROM come after the ROMs. A header's mapper does not move the program
// ROM, nor do ROM sizes it gives that the file does not hold; a header whose other sizes the file
// holds is another cartridge's.
RomLayout readRomLayout(std::span<const std::uint8_t> start, std::int64_t fileSize);

// The same file's layout with its trainer read the other way round from what the header's flag
// tells, where the file holds a program ROM there: where a clean dump behind a wrong trainer
// flag may lie. Nothing for a file without a header.
std::optional<RomLayout> otherTrainerLayout(const RomLayout& layout, std::int64_t fileSize);

// Where the release's time table lies in a file of this layout: a header's size earlier in a
// headerless one, a trainer's later behind a trainer; where the release says in a file with
// neither a header nor the game's layout, as the window reads it.
std::int64_t tableOffsetIn(const RomLayout& layout, const Release& release);

// How a header misdescribes the game's cartridge in a file of this layout ("mapper 1, not 7"),
// or nothing when it describes it.
std::string headerMismatch(const RomLayout& layout);

// A count of bytes as the messages give it: "1 byte", "16 bytes".
std::string bytesText(std::uint64_t count);

}  // namespace rom
