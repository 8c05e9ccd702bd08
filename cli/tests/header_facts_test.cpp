// What info tells of a NES 2.0 header beyond the ROM's place: the character RAM it gives the board
// and the console it times the game for, weighed against the release. The same cases on every
// system.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/tests/cli_program.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_program::cli;
using namespace testing_support;

// A NES 2.0 header of the game's cartridge: byte 11 the character RAM (64 << n bytes, none for
// 0), byte 12 the timing (0 NTSC, 1 PAL, 2 both, 3 Dendy).
Bytes nes2Header(std::uint8_t characterRam, std::uint8_t timing, int mapper = 7, int banks = 8) {
  return inesHeader(mapper, banks, 0, {0x08, 0, 0, 0, characterRam, timing});
}

const std::string kWrongSpeed =
    ": emulators that honour the header run it, and its level clock, at the wrong speed\n";

TEST(HeaderFacts, InfoTellsTheCharacterRamAndTheTimingAgainstTheRelease) {
  const Bytes programU = programWithCrc32(kCleanCrc32U, 81);
  const Bytes programE = programWithCrc32(kCleanCrc32E, 82);
  const Bytes editedE = withTable(programE, kTableOffsetE - 16, {1, 2, 3, 4, 5, 6});
  const struct {
    const char* name;
    Bytes rom;
    std::vector<std::string> options;
    std::string lines;  // the two lines, as info prints them; none for a header without them
    bool disagrees;
  } cases[] = {
      {"u-ntsc.nes",
       joined(nes2Header(7, 0), programU),
       {},
       "character RAM: 8192 bytes\ntiming: NTSC (RP2C02)\n",
       false},
      {"u-pal.nes",
       joined(nes2Header(7, 1), programU),
       {},
       "character RAM: 8192 bytes\ntiming: PAL (RP2C07), but Marble Madness (U) is timed for NTSC "
       "(RP2C02)" +
           kWrongSpeed,
       true},
      {"e-ntsc.nes",
       joined(nes2Header(7, 0), programE),
       {},
       "character RAM: 8192 bytes\ntiming: NTSC (RP2C02), but Marble Madness (E) is timed for PAL "
       "(RP2C07)" +
           kWrongSpeed,
       true},
      {"e-pal.nes",
       joined(nes2Header(7, 1), programE),
       {},
       "character RAM: 8192 bytes\ntiming: PAL (RP2C07)\n",
       false},
      // The emulator's choice, or a famiclone's timing: nothing to weigh.
      {"u-both.nes",
       joined(nes2Header(7, 2), programU),
       {},
       "character RAM: 8192 bytes\ntiming: multiple-region\n",
       false},
      {"e-dendy.nes",
       joined(nes2Header(7, 3), programE),
       {},
       "character RAM: 8192 bytes\ntiming: Dendy (UA6538)\n",
       false},
      {"u-no-ram.nes",
       joined(nes2Header(0, 0), programU),
       {},
       "character RAM: none, not the 8192 of the game's board\ntiming: NTSC (RP2C02)\n",
       false},
      // No clean dump: the release --region gives is the one weighed.
      {"e-edited.nes",
       joined(nes2Header(7, 0), editedE),
       {"--region", "E"},
       "character RAM: 8192 bytes\ntiming: NTSC (RP2C02), but Marble Madness (E) is timed for PAL "
       "(RP2C07)" +
           kWrongSpeed,
       true},
      // Another cartridge's ROMs: its RAM is not the game's board's to weigh.
      {"other.nes",
       joined(nes2Header(0, 0, 4, 16), randomBytes(256 * 1024, 83)),
       {},
       "character RAM: none\ntiming: NTSC (RP2C02)\n",
       false},
      {"e-ines.nes", joined(inesHeader(), programE), {}, "", false},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.rom);
    std::vector<std::string> arguments{"info", file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto told = cli(arguments);
    ASSERT_EQ(told.status, 0) << told.err;
    EXPECT_EQ(told.err, "");
    // After the character ROM's line, before the hashes.
    const auto from = told.out.find("character ROM: none\n");
    const auto to = told.out.find("CRC-32: ");
    ASSERT_NE(from, std::string::npos) << told.out;
    ASSERT_NE(to, std::string::npos) << told.out;
    const std::size_t start = from + std::string("character ROM: none\n").size();
    EXPECT_EQ(told.out.substr(start, to - start), c.lines);

    arguments.push_back("--json");
    const auto asJson = cli(arguments);
    ASSERT_EQ(asJson.status, 0) << asJson.err;
    const auto rom = nlohmann::json::parse(asJson.out).at(0);
    EXPECT_EQ(rom["timing_disagrees"], c.disagrees);
    EXPECT_EQ(rom["timing"].is_null(), c.lines.empty());
    EXPECT_EQ(rom["character_ram_size"].is_null(), c.lines.empty());
  }
}

}  // namespace
