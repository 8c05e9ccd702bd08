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

TEST(RomIdentity, KnowsTheCleanDumpsByTheirProgramRomAlone) {
  // Each program is built to have a clean dump's CRC-32, so recognition has to rest on that
  // checksum.
  const Bytes cleanU = programWithCrc32(kCleanCrc32U, 1),
              cleanE = programWithCrc32(kCleanCrc32E, 2);
  // Nine bytes fill the header from byte 7 to its end at byte 15.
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
    // The release is a pointer, so it is asserted before its letter is read.
    ASSERT_TRUE(identity.release);
    EXPECT_EQ(identity.release->letter, c.release);
    EXPECT_EQ(identity.headerless, c.headerless);
    // A recognised program ROM outweighs the header: even the one claiming mapper 0 yields no
    // complaint.
    EXPECT_EQ(identity.notOfLayout, "");
  }
}

TEST(RomIdentity, SaysWhyAFileIsNotOfTheLayout) {
  // Random bytes match neither clean dump, so the layout is judged from the header and the sizes
  // alone, and no release is expected in any case below.
  const Bytes program = randomBytes(128 * 1024, 3);
  // A whole headered file is 16 + 131072 = 131088 bytes, and 512 more with a trainer, 131600. The
  // cut trainer file has its header and program but lacks those 512 bytes, so it is reported at
  // 131088.
  const struct {
    const char* what;
    Bytes file;
    const char* why;  // empty for a file of the game's layout
    // True only for a file of exactly 131072 bytes without a header. One byte less is not called
    // headerless but gets a reason instead.
    bool headerless = false;
  } cases[] = {
      {"an edited dump", joined(inesHeader(), program), ""},
      {"an edited headerless dump", program, "", true},
      {"another mapper", joined(inesHeader(4), program), "mapper 4, not 7"},
      {"more program ROM", joined(inesHeader(7, 16), joined(program, program)),
       "262144 bytes of program ROM, not 131072"},
      {"character ROM", joined(inesHeader(7, 8, 1), joined(program, Bytes(8192))),
       "8192 bytes of character ROM, not none"},
      // The trainer puts the program ROM, and the tables, 512 bytes later.
      {"a trainer", joined(withTrainer(inesHeader()), joined(Bytes(512), program)), ""},
      {"a trainer and a cut ROM", joined(withTrainer(inesHeader()), program),
       "the file ends inside its program ROM: 131088 bytes, not 131600"},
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
      {"a zip", joined({'P', 'K', 3, 4}, program), "a zip archive: unpack the ROM from it first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto identity = rom::identifyRom(c.file);
    EXPECT_EQ(identity.notOfLayout, c.why);
    EXPECT_EQ(identity.headerless, c.headerless);
    EXPECT_FALSE(identity.release);
  }
}

// For (U) the table moves from 9022 to 9006 without a header and to 9534 behind a trainer; for (E)
// from 8993 to 8977 and 9505.
TEST(RomIdentity, AHeaderlessRomHasItsTablesAHeaderEarlierAndATrainerOneLater) {
  const Bytes program = randomBytes(128 * 1024, 4);
  const auto headerless = rom::identifyRom(program);
  const auto headered = rom::identifyRom(joined(inesHeader(), program));
  const auto trainer =
      rom::identifyRom(joined(withTrainer(inesHeader()), joined(Bytes(512), program)));
  // This file has no header and the wrong size, so it is not taken for a headerless ROM, and its
  // tables are expected at the headered offsets.
  const auto other = rom::identifyRom(Bytes(16 * 1024));
  // The pairs hold copies of the release rows, so the offset must come from a row's contents and
  // not from its address in the table.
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

}  // namespace
