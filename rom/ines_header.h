#pragma once

// The iNES header a ROM file may open with, as read from its sixteen bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace rom {

inline constexpr std::size_t kINesHeaderSize = 16;
// What byte 4 of an iNES header counts the program ROM in.
inline constexpr std::int64_t kProgramBankSize = 16 * 1024;
// What a header's trainer flag puts between the header and the program ROM.
inline constexpr std::int64_t kTrainerSize = 512;

// The clock a NES 2.0 header has emulators run the game at (byte 12): the console it is for.
enum class Timing { Ntsc, Pal, MultipleRegion, Dendy };

enum class HeaderKind {
  INes,
  Nes2,
  // An iNES header whose bytes 7 to 15 hold junk ("DiskDude!" and the like): emulators read
  // only bytes 4 to 6 of it.
  OldINes,
};

// What an iNES or NES 2.0 header says of the cartridge, read as emulators read it.
struct INesHeader {
  HeaderKind kind;
  int mapper;
  std::int64_t programRomSize;    // bytes
  std::int64_t characterRomSize;  // bytes; none for a board with character RAM
  bool trainer;                   // kTrainerSize bytes between the header and the program ROM
  bool sizesPastEnd = false;      // a NES 2.0 header whose ROM sizes go past the file's end
  // Said by a NES 2.0 header only: the character RAM without a battery (byte 11), and the timing.
  std::optional<std::int64_t> characterRamSize = std::nullopt;
  std::optional<Timing> timing = std::nullopt;

  bool operator==(const INesHeader&) const = default;
};

// The header a file starts with; nothing when it does not start with "NES" and 0x1A, or ends
// before its 16 bytes. The file's first bytes and its whole size are given: a NES 2.0 header is
// read as one even where the sizes it gives go past the file's end (emulators then take it for an
// old iNES one), and says so.
std::optional<INesHeader> readINesHeader(std::span<const std::uint8_t> start,
                                         std::int64_t fileSize);
// The same, of a file given whole.
inline std::optional<INesHeader> readINesHeader(std::span<const std::uint8_t> file) {
  return readINesHeader(file, static_cast<std::int64_t>(file.size()));
}

// "iNES", "NES 2.0" or "iNES, old (bytes 7 to 15 ignored)".
std::string_view headerKindName(HeaderKind kind);

// "NTSC (RP2C02)", "PAL (RP2C07)", "multiple-region" or "Dendy (UA6538)".
std::string_view timingName(Timing timing);

// Whether the file starts as a header does, with "NES" and 0x1A, though it may end before the
// header's 16 bytes.
bool startsAsAHeader(std::span<const std::uint8_t> start);

}  // namespace rom
