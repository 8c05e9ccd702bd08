// The layout of a ROM file read from its structure: where the program ROM starts and ends in each
// layout, and that writing the times leaves it as it was.

#include "rom/rom_layout.h"

#include <gtest/gtest.h>

#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"

namespace {

using testing_support::Bytes;
using testing_support::inesHeader;
using testing_support::joined;
using testing_support::randomBytes;
using testing_support::withTrainer;

// Eight 16 KiB banks, 131072 bytes. It is signed like the layout's offsets and sizes, so they
// compare without casts.
constexpr std::int64_t kProgram = 128 * 1024;

// The layout has to come from the header and the sizes alone. If the bytes of the time tables
// could sway it, a file might be read differently after its times were written, and the next write
// would land elsewhere.
TEST(RomLayout, IsReadFromTheFilesStructureAndKeptByAnEdit) {
  const Bytes program = randomBytes(kProgram, 7);
  // The other eight bytes are zero. In header byte 7, the value 0x08 is what marks the NES 2.0
  // format.
  const std::array<std::uint8_t, 9> nes2{0x08};
  const struct {
    const char* what;
    Bytes file;
    // In each row these three add up to the file's size: the overdumped headered file is 16 +
    // 131072 + 999 bytes.
    std::int64_t programOffset, romsSize, bytesAfterRoms;
    bool trainer, headerless;
  } cases[] = {
      {"headered", joined(inesHeader(), program), 16, kProgram, 0, false, false},
      {"headerless", program, 0, kProgram, 0, false, true},
      {"headerless, overdumped", joined(program, Bytes(64)), 0, kProgram, 64, false, true},
      {"headered, overdumped", joined(joined(inesHeader(), program), Bytes(999)), 16, kProgram, 999,
       false, false},
      {"a trainer", joined(withTrainer(inesHeader()), joined(Bytes(512), program)), 16 + 512,
       kProgram, 0, true, false},
      // A flag the file has no room for is no trainer.
      {"a trainer flag, no trainer", joined(withTrainer(inesHeader()), program), 16, kProgram, 0,
       false, false},
      {"a mapper-1 header", joined(inesHeader(1), program), 16, kProgram, 0, false, false},
      {"NES 2.0", joined(inesHeader(7, 8, 0, nes2), program), 16, kProgram, 0, false, false},
      // Sizes the file does not hold move nothing.
      {"a header sizing more program ROM", joined(inesHeader(7, 16), program), 16, kProgram, 0,
       false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto layout = rom::readRomLayout(c.file, static_cast<std::int64_t>(c.file.size()));
    EXPECT_EQ(layout.notOfLayout, "");
    EXPECT_EQ(layout.programOffset, c.programOffset);
    EXPECT_EQ(layout.romsSize, c.romsSize);
    EXPECT_EQ(layout.bytesAfterRoms, c.bytesAfterRoms);
    EXPECT_EQ(layout.trainer, c.trainer);
    EXPECT_EQ(layout.headerless(), c.headerless);
    // Any times at either release's table leave the layout as it was.
    for (const std::uint8_t time : {0, 100, 255}) {
      // Each time value starts from a fresh copy, and both releases' tables are filled in it, as
      // the layout alone doesn't tell which release the file is.
      Bytes edited = c.file;
      for (const rom::Release& release : rom::kReleases)
        std::fill_n(edited.begin() + rom::tableOffsetIn(layout, release), 6, time);
      EXPECT_EQ(rom::readRomLayout(edited, static_cast<std::int64_t>(edited.size())), layout);
    }
  }
}

TEST(RomLayout, AnotherCartridgesRomsAreNotTheGames) {
  const Bytes program = randomBytes(kProgram, 8);
  // The size is the 16-byte header, 128 KiB of program ROM and 16 banks of 8 KiB of character ROM,
  // 262160 bytes in all.
  const auto layout =
      rom::readRomLayout(joined(inesHeader(4, 8, 16), joined(program, program)), 2 * kProgram + 16);
  // The character ROM is wrong for the game too, but the mapper is the reason given.
  EXPECT_EQ(layout.notOfLayout, "mapper 4, not 7");
  // Program and character ROM are counted together.
  EXPECT_EQ(layout.romsSize, 2 * kProgram);
  EXPECT_EQ(rom::tableOffsetIn(layout, rom::kReleases[0]), rom::kReleases[0].tableOffset);
  // Its trainer moves the tables all the same.
  const Bytes trainer =
      joined(withTrainer(inesHeader(4, 8, 16)), joined(Bytes(512), joined(program, program)));
  const auto behind = rom::readRomLayout(trainer, static_cast<std::int64_t>(trainer.size()));
  EXPECT_EQ(behind.notOfLayout, "mapper 4, not 7");
  EXPECT_EQ(rom::tableOffsetIn(behind, rom::kReleases[0]), rom::kReleases[0].tableOffset + 512);
  // Without a header, read as the window reads it.
  const auto text = rom::readRomLayout(Bytes(100, 'x'), 100);
  // Only a headerless ROM of the game's layout has 16 taken off. This text has no header either,
  // but it keeps the headered offset.
  EXPECT_EQ(rom::tableOffsetIn(text, rom::kReleases[1]), rom::kReleases[1].tableOffset);
}

TEST(RomLayout, TheOtherTrainerReadingIsOnlyWhereTheFileHoldsAProgramRom) {
  const Bytes program = randomBytes(kProgram, 9);
  const Bytes flagged = joined(withTrainer(inesHeader()), program);
  const auto layout = rom::readRomLayout(flagged, static_cast<std::int64_t>(flagged.size()));
  // The flag was already passed over for want of room: a trainer would need 131600 bytes and the
  // file has 131088, so there is no second reading to offer.
  EXPECT_FALSE(rom::otherTrainerLayout(layout, static_cast<std::int64_t>(flagged.size())));
  const Bytes unflagged = joined(inesHeader(), joined(Bytes(512), program));
  const auto plain = rom::readRomLayout(unflagged, static_cast<std::int64_t>(unflagged.size()));
  // Read by its unflagged header, the program ROM seems to start at the trainer, and its own last
  // 512 bytes are left over as surplus.
  EXPECT_EQ(plain.bytesAfterRoms, 512);
  const auto other = rom::otherTrainerLayout(plain, static_cast<std::int64_t>(unflagged.size()));
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->trainer);
  EXPECT_EQ(other->programOffset, 16 + 512);
  // The surplus is gone because the same 512 bytes now count as the trainer in front.
  EXPECT_EQ(other->bytesAfterRoms, 0);
  // A bare program ROM has no header and no spare bytes, so it has no other reading.
  EXPECT_FALSE(rom::otherTrainerLayout(rom::readRomLayout(program, kProgram), kProgram));
}

}  // namespace
