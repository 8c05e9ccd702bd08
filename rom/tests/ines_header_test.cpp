// iNES and NES 2.0 headers read as emulators read them, and what is no header.

#include "rom/ines_header.h"

#include <gtest/gtest.h>

#include "tests/support/rom_images.h"

namespace {

using rom::HeaderKind;
using testing_support::Bytes;
using testing_support::inesHeader;
using testing_support::joined;

// A header followed by the program and character ROMs it could describe.
Bytes withRoom(Bytes header, std::size_t room = 16 + 128 * 1024) {
  header.resize(room);
  return header;
}

Bytes changed(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes.at(at) = value;
  return bytes;
}

TEST(INesHeader, IsReadAsEmulatorsReadIt) {
  const std::array<std::uint8_t, 9> diskDude{'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'};
  const std::array<std::uint8_t, 9> junkAtTheEnd{0, 0, 0, 0, 0, 'j', 'u', 'n', 'k'};
  // Byte 7 of version 1 (archaic): bytes 12 to 15 may well be zero.
  const std::array<std::uint8_t, 9> archaic{0x44};
  // NES 2.0: byte 7 marks it, byte 8 holds the mapper's bits 8 to 11, byte 9 the sizes' high bits.
  const std::array<std::uint8_t, 9> nes2{0x08, 0x01, 0, 0, 0, 0, 0, 0, 0};
  const std::array<std::uint8_t, 9> nes2Exponent{0x08, 0, 0x0F, 0, 0, 0, 0, 0, 0};
  const std::array<std::uint8_t, 9> nes2TooBig{0x08, 0, 0x01, 0, 0, 0, 0, 0, 0};
  // Byte 11: character RAM as 64 << its low nibble (the high one is battery-backed); byte 12,
  // the timing in its two low bits.
  const std::array<std::uint8_t, 9> nes2Pal{0x08, 0, 0, 0, 0x07, 0x01, 0, 0, 0};
  const std::array<std::uint8_t, 9> nes2Dendy{0x08, 0, 0, 0, 0x71, 0xFF, 0, 0, 0};
  const std::array<std::uint8_t, 9> nes2Both{0x08, 0, 0, 0, 0x70, 0x02, 0, 0, 0};
  // Byte 11 of an iNES header is said nothing of.
  const std::array<std::uint8_t, 9> inesByte11{0, 0, 0, 0, 0x07, 0, 0, 0, 0};
  const struct {
    const char* what;
    Bytes file;
    HeaderKind kind;
    int mapper;
    std::int64_t program, character;
    bool trainer = false;
    bool sizesPastEnd = false;
    std::optional<std::int64_t> characterRam = std::nullopt;
    std::optional<rom::Timing> timing = std::nullopt;
  } cases[] = {
      {"the game's", withRoom(inesHeader()), HeaderKind::INes, 7, 131072, 0},
      {"a mapper above 15", withRoom(inesHeader(0x47, 2, 1)), HeaderKind::INes, 0x47, 32768, 8192},
      // Byte 7's high nibble is junk too: "D" would make mapper 7 into 71.
      {"DiskDude!", withRoom(inesHeader(7, 8, 0, diskDude)), HeaderKind::OldINes, 7, 131072, 0},
      {"an archaic byte 7", withRoom(inesHeader(7, 8, 0, archaic)), HeaderKind::OldINes, 7, 131072,
       0},
      {"junk in bytes 12 to 15 only",
       withRoom(changed(inesHeader(4, 16, 16, junkAtTheEnd), 7, 0x40)), HeaderKind::OldINes, 4,
       262144, 131072},
      {"a trainer", withRoom(changed(inesHeader(), 6, 0x74)), HeaderKind::INes, 7, 131072, 0, true},
      {"NES 2.0", withRoom(inesHeader(7, 8, 0, nes2)), HeaderKind::Nes2, 0x107, 131072, 0, false,
       false, 0, rom::Timing::Ntsc},
      {"NES 2.0, PAL, the game's character RAM", withRoom(inesHeader(7, 8, 0, nes2Pal)),
       HeaderKind::Nes2, 7, 131072, 0, false, false, 8192, rom::Timing::Pal},
      {"NES 2.0, Dendy, 128 bytes of character RAM", withRoom(inesHeader(7, 8, 0, nes2Dendy)),
       HeaderKind::Nes2, 7, 131072, 0, false, false, 128, rom::Timing::Dendy},
      {"NES 2.0, multiple-region, battery-backed character RAM only",
       withRoom(inesHeader(7, 8, 0, nes2Both)), HeaderKind::Nes2, 7, 131072, 0, false, false, 0,
       rom::Timing::MultipleRegion},
      {"iNES, byte 11 set", withRoom(inesHeader(7, 8, 0, inesByte11)), HeaderKind::INes, 7, 131072,
       0},
      {"NES 2.0, a size as 2^E x (2M+1)",
       withRoom(changed(inesHeader(7, 0, 0, nes2Exponent), 4, 17 << 2)), HeaderKind::Nes2, 7,
       131072, 0, false, false, 0, rom::Timing::Ntsc},
      // 0x108 banks of 16 KiB would not fit in the file: read as they are, and said so.
      {"NES 2.0 sizes beyond the file", withRoom(inesHeader(7, 8, 0, nes2TooBig)), HeaderKind::Nes2,
       7, 0x108 * 16384, 0, false, true, 0, rom::Timing::Ntsc},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto header = rom::readINesHeader(c.file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->kind, c.kind);
    EXPECT_EQ(header->mapper, c.mapper);
    EXPECT_EQ(header->programRomSize, c.program);
    EXPECT_EQ(header->characterRomSize, c.character);
    EXPECT_EQ(header->trainer, c.trainer);
    EXPECT_EQ(header->sizesPastEnd, c.sizesPastEnd);
    EXPECT_EQ(header->characterRamSize, c.characterRam);
    EXPECT_EQ(header->timing, c.timing);
  }
}

TEST(INesHeader, NoneWithoutItsMarkOrItsSixteenBytes) {
  const Bytes header = inesHeader();
  for (const Bytes& file :
       {Bytes{}, Bytes(header.begin(), header.end() - 1), changed(header, 3, 0x1B),
        changed(header, 0, 'n'), joined({'P', 'K', 3, 4}, Bytes(100))}) {
    SCOPED_TRACE(file.size());
    EXPECT_FALSE(rom::readINesHeader(file));
  }
}

}  // namespace
