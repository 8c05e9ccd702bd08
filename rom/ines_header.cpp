// Reading an iNES or NES 2.0 header: its kind, mapper, sizes, trainer and timing.

#include "rom/ines_header.h"

#include <algorithm>
#include <limits>

namespace rom {
namespace {

constexpr std::int64_t kProgramBank = kProgramBankSize, kCharacterBank = 8 * 1024;

// NES 2.0 sizes: a 12-bit count of banks, or, when the high nibble is 0xF, 2^E × (2M + 1) bytes.
std::int64_t nes2Size(std::uint8_t low, std::uint8_t highNibble, std::int64_t bank) {
  if (highNibble != 0xF) return (std::int64_t{highNibble} << 8 | low) * bank;
  const int exponent = low >> 2;
  const std::int64_t multiplier = (low & 3) * 2 + 1;
  return exponent > 40 ? std::numeric_limits<std::int64_t>::max()
                       : (std::int64_t{1} << exponent) * multiplier;
}

}  // namespace

std::optional<INesHeader> readINesHeader(std::span<const std::uint8_t> file,
                                         std::int64_t fileSize) {
  if (file.size() < kINesHeaderSize || !startsAsAHeader(file)) return std::nullopt;
  const auto byte = [&](std::size_t at) { return file[at]; };
  INesHeader header{HeaderKind::OldINes, byte(6) >> 4, byte(4) * kProgramBank,
                    byte(5) * kCharacterBank, (byte(6) & 0x04) != 0};
  const int version = byte(7) & 0x0C;
  if (version == 0x08) {
    const std::int64_t program = nes2Size(byte(4), byte(9) & 0x0F, kProgramBank);
    const std::int64_t character = nes2Size(byte(5), byte(9) >> 4, kCharacterBank);
    const std::int64_t room =
        fileSize - static_cast<std::int64_t>(kINesHeaderSize) - (header.trainer ? kTrainerSize : 0);
    header.kind = HeaderKind::Nes2;
    header.mapper |= (byte(7) & 0xF0) | (byte(8) & 0x0F) << 8;
    header.programRomSize = program;
    header.characterRomSize = character;
    header.sizesPastEnd = program > room || character > room - program;
    const int ramShift = byte(11) & 0x0F;
    header.characterRamSize = ramShift == 0 ? 0 : std::int64_t{64} << ramShift;
    header.timing = static_cast<Timing>(byte(12) & 0x03);
    return header;
  }
  // Bytes 12 to 15 are zero in a true iNES header; anything else there, or another version in
  // byte 7, is the mark of an old tool's junk, and emulators then ignore byte 7 too.
  if (version == 0x00 &&
      std::all_of(file.begin() + 12, file.begin() + 16, [](std::uint8_t b) { return b == 0; })) {
    header.kind = HeaderKind::INes;
    header.mapper |= byte(7) & 0xF0;
  }
  return header;
}

bool startsAsAHeader(std::span<const std::uint8_t> start) {
  return start.size() >= 4 && std::equal(start.begin(), start.begin() + 4, "NES\x1A");
}

std::string_view headerKindName(HeaderKind kind) {
  switch (kind) {
    case HeaderKind::INes:
      return "iNES";
    case HeaderKind::Nes2:
      return "NES 2.0";
    case HeaderKind::OldINes:
      break;
  }
  return "iNES, old (bytes 7 to 15 ignored)";
}

std::string_view timingName(Timing timing) {
  switch (timing) {
    case Timing::Ntsc:
      return "NTSC (RP2C02)";
    case Timing::Pal:
      return "PAL (RP2C07)";
    case Timing::MultipleRegion:
      return "multiple-region";
    case Timing::Dendy:
      break;
  }
  return "Dendy (UA6538)";
}

}  // namespace rom
