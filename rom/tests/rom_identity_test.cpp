// What a ROM file is found to be: the clean dumps by their program ROM, the reasons a file is not
// of the layout, and headerless ROMs.

#include "rom/rom_identity.h"

#include <gtest/gtest.h>

#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"

namespace {

using testing_support::Bytes;
using testing_support::inesHeader;
using testing_support::joined;
using testing_support::kCleanCrc32E;
using testing_support::kCleanCrc32U;
using testing_support::programWithCrc32;
using testing_support::randomBytes;
using testing_support::withTrainer;

// A release is recognised wherever its program ROM starts: the rows put the two images at byte 0,
// 16 or 528, some with bytes behind them or a header that misstates the cartridge. The layout is
// checked beside the letter, since a release found at the wrong place would give wrong table
// offsets.
TEST(RomIdentity, KnowsTheCleanDumpsByTheirProgramRomAlone) {
  const Bytes cleanU = programWithCrc32(kCleanCrc32U, 1),
              cleanE = programWithCrc32(kCleanCrc32E, 2);
  // Nine bytes fill a 16-byte iNES header from byte 7 to its end. Byte 7 holds the high half of
  // the mapper number, so the 'D' (0x44) there would turn mapper 7 into 71 if it were believed.
  const std::array<std::uint8_t, 9> diskDude{'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'};
  const struct {
    const char* what;
    Bytes file;
    char release;
    bool headerless;
  } cases[] = {
      {"(U), headered", joined(inesHeader(), cleanU), 'U', false},
      {"(U), headerless", cleanU, 'U', true},
      {"(E), headered", joined(inesHeader(), cleanE), 'E', false},
      {"(E), headerless", cleanE, 'E', true},
      {"(U), an old header's junk", joined(inesHeader(7, 8, 0, diskDude), cleanU), 'U', false},
      // A header that misstates the cartridge does not hide the game's program ROM.
      {"(E), a header of mapper 0", joined(inesHeader(0), cleanE), 'E', false},
      {"(U), bytes after the ROM", joined(joined(inesHeader(), cleanU), Bytes(100)), 'U', false},
      {"(E), behind a trainer", joined(withTrainer(inesHeader()), joined(Bytes(512), cleanE)), 'E',
       false},
      {"(E), headerless, bytes after the ROM", joined(cleanE, Bytes(3)), 'E', true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto identity = rom::identifyRom(c.file);
    // The letter is read through release, which is empty for an unknown ROM, so a failure must
    // stop here. It ends the whole test, and the later rows then don't run.
    ASSERT_TRUE(identity.release);
    EXPECT_EQ(identity.release->letter, c.release);
    EXPECT_EQ(identity.layout.headerless(), c.headerless);
    EXPECT_EQ(identity.layout.notOfLayout, "");
  }
}

// An empty reason and a known release are separate answers: an edited dump has the right layout,
// so its reason is empty, yet it matches no release. The other rows each break one thing and
// expect the exact text, sizes included.
TEST(RomIdentity, SaysWhyAFileIsNotOfTheLayout) {
  const Bytes program = randomBytes(128 * 1024, 3);
  const struct {
    const char* what;
    Bytes file;
    const char* why;  // empty for a file of the game's layout
    bool headerless = false;
  } cases[] = {
      {"an edited dump", joined(inesHeader(), program), ""},
      {"an edited headerless dump", program, "", true},
      {"another mapper's ROMs", joined(inesHeader(4, 8, 16), joined(program, program)),
       "mapper 4, not 7"},
      // A mapper alone moves nothing: the file keeps the game's layout.
      {"another mapper, the game's sizes", joined(inesHeader(4), program), ""},
      {"more program ROM", joined(inesHeader(7, 16), joined(program, program)),
       "262144 bytes of program ROM, not 131072"},
      {"character ROM", joined(inesHeader(7, 8, 1), joined(program, Bytes(8192))),
       "8192 bytes of character ROM, not none"},
      // The trainer puts the program ROM, and the tables, 512 bytes later.
      {"a trainer", joined(withTrainer(inesHeader()), joined(Bytes(512), program)), ""},
      {"a trainer and a cut ROM",
       joined(withTrainer(inesHeader()),
              joined(Bytes(512), Bytes(program.begin() + 600, program.end()))),
       "the file ends inside its program ROM: 131000 bytes, not 131088"},
      {"a header and a cut ROM", joined(inesHeader(), Bytes(9028)),
       "the file ends inside its program ROM: 9044 bytes, not 131088"},
      {"a header cut short",
       {'N', 'E', 'S', 0x1A, 1, 0, 0x70, 0, 0, 0, 0, 0, 0, 0, 0},
       "an iNES header cut short: 15 bytes, not 16"},
      {"one byte", {'N'}, "no iNES header, and 1 byte, not 131072"},
      {"a text file", {'h', 'e', 'l', 'l', 'o', '\n'}, "no iNES header, and 6 bytes, not 131072"},
      {"empty", {}, "no iNES header, and 0 bytes, not 131072"},
      {"one byte short of headerless", Bytes(program.begin() + 1, program.end()),
       "no iNES header, and 131071 bytes, not 131072"},
      {"headerless, bytes after the ROM", joined(program, Bytes(5)), "", true},
      {"a zip", joined({'P', 'K', 3, 4}, program), "a zip archive: unpack the ROM from it first"},
  };
  // The zip row is 131076 bytes, enough to pass for a headerless ROM with 4 bytes after it, so its
  // signature has to be noticed before the size is accepted.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto identity = rom::identifyRom(c.file);
    // In the row with a trainer and a cut ROM, 16 + 512 + 130472 bytes make 131000. The size asked
    // for is 16 + 131072 = 131088, without the trainer, because the file has no room for one as
    // well as a full program ROM.
    EXPECT_EQ(identity.layout.notOfLayout, c.why);
    // Having no header is not enough for headerless(): the text file and the ROM one byte short
    // have none either, and it stays false for them.
    EXPECT_EQ(identity.layout.headerless(), c.headerless);
    EXPECT_FALSE(identity.release);
  }
}

// Table offsets are kept as they are in a headered file and shifted to suit the layout. An offset
// of 9022, for example, becomes 9006 without the header and 9534 behind a trainer.
TEST(RomIdentity, AHeaderlessRomHasItsTablesAHeaderEarlierAndATrainerOneLater) {
  const Bytes program = randomBytes(128 * 1024, 4);
  const auto headerless = rom::identifyRom(program);
  const auto headered = rom::identifyRom(joined(inesHeader(), program));
  const auto trainer =
      rom::identifyRom(joined(withTrainer(inesHeader()), joined(Bytes(512), program)));
  // Too short for a headerless ROM, so this file is not of the layout and the 16 bytes are not
  // taken off.
  const auto other = rom::identifyRom(Bytes(16 * 1024));
  // The pairs rely on the order of kReleases: (U) first, then (E).
  for (const auto& [release, offset] :
       {std::pair{rom::kReleases[0], testing_support::kTableOffsetU},
        std::pair{rom::kReleases[1], testing_support::kTableOffsetE}}) {
    SCOPED_TRACE(release.letter);
    EXPECT_EQ(rom::tableOffsetIn(headerless, release), static_cast<std::int64_t>(offset) - 16);
    EXPECT_EQ(rom::tableOffsetIn(headered, release), static_cast<std::int64_t>(offset));
    EXPECT_EQ(rom::tableOffsetIn(trainer, release), static_cast<std::int64_t>(offset) + 512);
    EXPECT_EQ(rom::tableOffsetIn(other, release), static_cast<std::int64_t>(offset));
  }
}

// A clean dump is looked for with and without the trainer whatever the header's flag says, and
// where it is found is the layout used; the flag that misled is the header's disagreement.
TEST(RomIdentity, FindsACleanDumpBehindAWrongTrainerFlag) {
  const Bytes cleanU = programWithCrc32(kCleanCrc32U, 5);
  const struct {
    const char* what;
    Bytes file;
    std::int64_t programOffset;
    bool trainer;
    const char* disagrees;
  } cases[] = {
      {"a flag, no trainer, bytes after the ROM",
       joined(joined(withTrainer(inesHeader()), cleanU), Bytes(600)), 16, false,
       "a trainer flagged, and none in the file"},
      {"a flag, no trainer", joined(withTrainer(inesHeader()), cleanU), 16, false,
       "a trainer flagged, and none in the file"},
      {"a trainer, no flag", joined(inesHeader(), joined(Bytes(512), cleanU)), 16 + 512, true,
       "a trainer it does not flag"},
      {"a trainer and its flag", joined(withTrainer(inesHeader()), joined(Bytes(512), cleanU)),
       16 + 512, true, ""},
  };
  // The first row is the one that sizes can't settle. Its 16 + 131072 + 600 = 131688 bytes exceed
  // the 131600 that a header, trainer and program ROM need, so the flag looks believable and only
  // the clean program ROM at byte 16 shows that it is wrong. In the second row the file, at 131088
  // bytes, has no room for the trainer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto identity = rom::identifyRom(c.file);
    ASSERT_TRUE(identity.release);
    EXPECT_EQ(identity.release->letter, 'U');
    EXPECT_EQ(identity.layout.programOffset, c.programOffset);
    // This tells what the file holds, not what the header's flag says; the two differ in the first
    // three rows.
    EXPECT_EQ(identity.layout.trainer, c.trainer);
    // Neither the trainer nor the 600 bytes after the ROM count towards this size.
    EXPECT_EQ(identity.layout.romsSize, 128 * 1024);
    EXPECT_EQ(identity.headerDisagrees, c.disagrees);
    // The tables move with the program ROM. Taking 16 off its offset leaves the shift from a plain
    // headered file: 0 at byte 16, and 512 at byte 528.
    EXPECT_EQ(rom::tableOffsetIn(identity, rom::kReleases[0]),
              c.programOffset - 16 + static_cast<std::int64_t>(testing_support::kTableOffsetU));
  }
}

}  // namespace
