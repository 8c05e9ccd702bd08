// info on a patch, run as a program: the patches vellmark-cli makes told back, a patch known by
// its first bytes whatever its name, and one line with exit status 1 for a broken one. The same
// cases on every system.

#include <gtest/gtest.h>

#include <cstdio>

#include "cli/tests/cli_program.h"
#include "tests/support/oracles.h"
#include "tests/support/patch_images.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

namespace {

using cli_program::cli;
using namespace testing_support;

// Builds ROM images whose program ROM has a chosen CRC-32, has the program patch them, then runs
// info on the patch and compares its text with what the test works out itself. The times in kTimes
// go both into the patch command through patchArguments and into the expected level lines, so the
// two stay in step. Damaged and oversized patches are assembled from raw bytes instead. Each test
// works in a temporary folder of its own and needs nothing from the others.
std::string crcText(const Bytes& bytes) {
  // Eight hex digits and the terminating zero; %08X keeps leading zeros, so a CRC of 0 reads
  // 00000000.
  char text[9];
  std::snprintf(text, sizeof text, "%08X", bitwiseCrc32(bytes.data(), bytes.size()));
  return text;
}

// In level order, as decimal text: the same strings are command arguments and expected output.
// Each must fit in one byte of the table. The 55 at index 1 is the value two tests store in the
// ROM beforehand, so changing it means changing them too.
const std::vector<std::string> kTimes{"60", "55", "70", "80", "90", "95"};

// The ending of the patch name picks the format: game.bps gives a BPS patch and game.ips an IPS
// one. The region must match the ROM, U by default.
std::vector<std::string> patchArguments(const std::string& rom, const std::string& patch,
                                        const std::string& region = "U") {
  std::vector<std::string> arguments{"patch", rom, "--region", region};
  arguments.insert(arguments.end(), kTimes.begin(), kTimes.end());
  arguments.insert(arguments.end(), {"-o", patch});
  return arguments;
}

// The six levels' lines, Level 2 as the ROM holds it already.
std::string levelLines(const char* kept) {
  std::string lines;
  // Index 1 is Level 2, whose time gives way to the text passed in: with "unchanged" the lines run
  // "Level 1: 60", "Level 2: unchanged", "Level 3: 70" and so on.
  for (std::size_t level = 0; level < kTimes.size(); ++level)
    lines +=
        "Level " + std::to_string(level + 1) + ": " + (level == 1 ? kept : kTimes[level]) + "\n";
  return lines;
}

TEST(PatchInfo, TellsWhatItsOwnPatchesDo) {
  TempFolder folder;
  Bytes rom = joined(inesHeader(), programWithCrc32(kCleanCrc32U, 51));
  rom[kTableOffsetU + 1] = 55;  // Level 2 already holds its time
  // The edit above upset the program ROM's CRC-32, so the header is kept and the program is
  // brought back to the clean CRC; without this the source release would not be recognised. The
  // next check makes sure that this left Level 2's byte alone.
  rom = joined(Bytes(rom.begin(), rom.end() - kProgramRomSize),
               withCrc32(Bytes(rom.begin() + kHeaderSize, rom.end()), kCleanCrc32U));
  ASSERT_EQ(rom[kTableOffsetU + 1], 55);
  const auto romFile = folder.write("game.nes", rom);
  // The file the patch should produce, made without the program: the ROM with its six table bytes
  // overwritten. Its CRC-32 is the one expected for the target.
  Bytes target = rom;
  for (std::size_t level = 0; level < kTimes.size(); ++level)
    target[kTableOffsetU + level] = static_cast<std::uint8_t>(std::stoi(kTimes[level]));
  ASSERT_EQ(cli(patchArguments(romFile, folder.file("game.bps"))).status, 0);
  ASSERT_EQ(cli(patchArguments(romFile, folder.file("game.ips"))).status, 0);
  const Bytes bps = readAll(folder.file("game.bps")), ips = readAll(folder.file("game.ips"));

  // A BPS patch records the size and CRC-32 of its source and target, so info can name the release
  // and compare levels. Both files are a 16-byte header and 131072 bytes of program, 131088 in
  // all.
  const auto bpsInfo = cli({"info", folder.file("game.bps")});
  EXPECT_EQ(bpsInfo.status, 0) << bpsInfo.err;
  EXPECT_EQ(bpsInfo.err, "");
  EXPECT_EQ(bpsInfo.out,
            "patch: BPS\n"
            "size: " +
                std::to_string(bps.size()) +
                " bytes\n"
                "source: 131088 bytes, CRC-32 " +
                crcText(rom) +
                "\n"
                "target: 131088 bytes, CRC-32 " +
                crcText(target) +
                "\n"
                "metadata: none\n"
                "source release: Marble Madness (U), the clean dump named Marble Madness (USA) in "
                "the databases\n"
                "source layout: headered, its program ROM at bytes 16 to 131087\n"
                "time table: Marble Madness (U), bytes 9022 to 9027\n" +
                levelLines("unchanged") + "bytes changed elsewhere: 0\n");
  // An IPS patch holds only offsets and bytes, so no source lines are expected and Level 2 is "not
  // written" rather than "unchanged". Byte 9023 already holds 55, which splits the five written
  // bytes into two records: one byte at 9022 and four at 9024 to 9027.
  const auto ipsInfo = cli({"info", folder.file("game.ips")});
  EXPECT_EQ(ipsInfo.status, 0) << ipsInfo.err;
  EXPECT_EQ(ipsInfo.out,
            "patch: IPS\n"
            "size: " +
                std::to_string(ips.size()) +
                " bytes\n"
                "records: 2 (0 RLE)\n"
                "bytes written: 5, within bytes 9022 to 9027\n"
                "time table: Marble Madness (U), bytes 9022 to 9027\n" +
                levelLines("not written") + "bytes written elsewhere: 0\n");
}

// A source no known dump is, such as a ROM edited once: the tables the patch writes are told.
TEST(PatchInfo, TellsTheTablesOfAPatchOfAnEditedRom) {
  TempFolder folder;
  Bytes rom = joined(inesHeader(), programWithCrc32(kCleanCrc32U, 54));
  // Unlike in the test above, the CRC-32 is not restored afterwards, and that is what makes the
  // release unknown.
  rom[kTableOffsetU + 1] = 55;  // edited: no longer the clean dump, Level 2 holding its time
  const auto romFile = folder.write("edited.nes", rom);
  ASSERT_EQ(cli(patchArguments(romFile, folder.file("edited.bps"))).status, 0);
  const auto told = cli({"info", folder.file("edited.bps")});
  ASSERT_EQ(told.status, 0) << told.err;
  EXPECT_NE(told.out.find("source release: unknown (the source is no clean dump headerless or "
                          "behind the plain iNES header)\n"
                          "source layout: headered, its program ROM at bytes 16 to 131087\n"
                          "time table: Marble Madness (U), bytes 9022 to 9027\n" +
                          levelLines("unchanged") + "bytes changed elsewhere: 0\n"),
            std::string::npos)
      << told.out;
}

// A patch of a clean dump of any layout: the six levels it sets at the table of the source's
// layout, and, from a BPS patch, where the source holds its program ROM and what follows it.
TEST(PatchInfo, TellsTheLevelsAndTheSourceLayoutOfADumpOfAnyLayout) {
  // Nine characters without a terminating zero, as many bytes as an iNES header has from byte 7 to
  // byte 15.
  const std::array<std::uint8_t, 9> diskDude{'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'};
  const Bytes programU = programWithCrc32(kCleanCrc32U, 61);
  const Bytes programE = programWithCrc32(kCleanCrc32E, 62);
  const std::string headered = "headered, its program ROM at bytes 16 to 131087";
  // Expected positions follow from what precedes the program ROM. A trainer adds 512 bytes to the
  // 16 of the header, so the program starts at 528 and the U table moves from 9022 to 9534. With
  // no header everything moves back by 16, which puts that table at 9006. Bytes after the program
  // move nothing.
  const struct {
    const char* name;
    Bytes rom;
    const char* region;
    std::string layout, table;
  } cases[] = {
      {"trainer.nes", joined(joined(withTrainer(inesHeader()), randomBytes(512, 63)), programU),
       "U", "behind a header and a trainer, its program ROM at bytes 528 to 131599",
       "Marble Madness (U), behind a header and a trainer, bytes 9534 to 9539"},
      {"nes2.nes", joined(inesHeader(7, 8, 0, {0x08}), programE), "E", headered,
       "Marble Madness (E), bytes 8993 to 8998"},
      {"diskdude.nes", joined(inesHeader(7, 8, 0, diskDude), programU), "U", headered,
       "Marble Madness (U), bytes 9022 to 9027"},
      {"overdump.nes", joined(joined(inesHeader(), programE), randomBytes(1000, 64)), "E",
       headered + ", then 1000 bytes (an overdump, or junk)",
       "Marble Madness (E), bytes 8993 to 8998"},
      {"overdump-headerless.nes", joined(programU, randomBytes(300, 65)), "U",
       "headerless, its program ROM at bytes 0 to 131071, then 300 bytes (an overdump, or junk)",
       "Marble Madness (U), headerless, bytes 9006 to 9011"},
  };
  // Every level shows a number here, Level 2 too. This holds only while neither generated program
  // already has one of these times in its place, so other seeds could change the expected lines.
  std::string levels;
  for (std::size_t level = 0; level < kTimes.size(); ++level)
    levels += "Level " + std::to_string(level + 1) + ": " + kTimes[level] + "\n";
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto rom = folder.write(c.name, c.rom);
    const auto bps = folder.file(std::string(c.name) + ".bps");
    const auto ips = folder.file(std::string(c.name) + ".ips");
    ASSERT_EQ(cli(patchArguments(rom, bps, c.region)).status, 0);
    ASSERT_EQ(cli(patchArguments(rom, ips, c.region)).status, 0);
    const auto bpsTold = cli({"info", bps}), ipsTold = cli({"info", ips});
    ASSERT_EQ(bpsTold.status, 0) << bpsTold.err;
    ASSERT_EQ(ipsTold.status, 0) << ipsTold.err;
    // One search over adjoining lines also checks their order and that nothing stands between
    // them.
    EXPECT_NE(bpsTold.out.find("source layout: " + c.layout + "\ntime table: " + c.table + "\n" +
                               levels + "bytes changed elsewhere: 0\n"),
              std::string::npos)
        << bpsTold.out;
    EXPECT_NE(
        ipsTold.out.find("time table: " + c.table + "\n" + levels + "bytes written elsewhere: 0\n"),
        std::string::npos)
        << ipsTold.out;
  }
}

// By its first bytes: a BPS patch named as a ROM, an IPS patch named as a BPS one, and a ROM
// named as a patch.
TEST(PatchInfo, KnowsAPatchByItsBytesNotItsName) {
  TempFolder folder;
  // No header is put in front despite the .nes name, so the E table is expected at 8977, 16 bytes
  // before its headered place at 8993.
  const Bytes program = programWithCrc32(kCleanCrc32E, 52);
  const auto romFile = folder.write("e.nes", program);
  const auto bpsFile = folder.file("patched.nes"), ipsFile = folder.file("patched.bps");
  // The program needs the right ending to choose the format, so each patch is made as
  // patched.nes.bps or patched.bps.ips and its bytes are then written under the misleading name.
  ASSERT_EQ(cli(patchArguments(romFile, bpsFile + ".bps", "E")).status, 0);
  ASSERT_EQ(cli(patchArguments(romFile, ipsFile + ".ips", "E")).status, 0);
  folder.write("patched.nes", readAll(bpsFile + ".bps"));
  folder.write("patched.bps", readAll(ipsFile + ".ips"));
  const auto asBps = cli({"info", bpsFile});
  ASSERT_EQ(asBps.status, 0) << asBps.err;
  // rfind from position 0 can match only at the start, so the format must be the first line.
  EXPECT_EQ(asBps.out.rfind("patch: BPS\n", 0), 0u) << asBps.out;
  EXPECT_NE(asBps.out.find("source release: Marble Madness (E), the clean dump named Marble "
                           "Madness (Europe) in the databases\n"
                           "source layout: headerless, its program ROM at bytes 0 to 131071\n"
                           "time table: Marble Madness (E), headerless, bytes 8977 to 8982\n"),
            std::string::npos)
      << asBps.out;
  const auto asIps = cli({"info", ipsFile});
  ASSERT_EQ(asIps.status, 0) << asIps.err;
  EXPECT_EQ(asIps.out.rfind("patch: IPS\n", 0), 0u) << asIps.out;
  EXPECT_NE(asIps.out.find("time table: Marble Madness (E), headerless, bytes 8977 to 8982\n"),
            std::string::npos)
      << asIps.out;
  const auto asRom = cli({"info", folder.write("rom.bps", program)});
  ASSERT_EQ(asRom.status, 0) << asRom.err;
  EXPECT_NE(asRom.out.find("release: Marble Madness (E), the clean dump named Marble Madness "
                           "(Europe) in the databases\n"),
            std::string::npos)
      << asRom.out;
}

TEST(PatchInfo, ABrokenPatchIsOneLineAndExitStatus1) {
  TempFolder folder;
  const std::uint64_t huge = std::uint64_t{1} << 40;
  // A sound patch that makes 10 bytes from an empty source. Cut by three bytes, its last four are
  // no longer its own CRC but three bytes of the target's CRC and the first of the patch's. The
  // expected message therefore takes the recorded value at size - 7 and computes the other over
  // all that comes before it.
  const Bytes cut = bpsPatchOf(0, 10, bpsAction(kTargetRead, 10, 0, Bytes(10, 7)));
  // Apart from the cut one, each patch breaks one rule. The lying one claims 2^40 bytes but
  // carries two; the outside one starts its copy five bytes before the source. In the endless one
  // no byte has the high bit that ends a BPS number, so the number outgrows 64 bits, and
  // withPatchCrc keeps the checksum from being the complaint. In the long one, 00 23 3E is offset
  // 9022 and FF FF a length of 65535, with a single byte behind it.
  const struct {
    const char* name;
    Bytes patch;
    std::string why;
  } cases[] = {
      {"cut.bps", Bytes(cut.begin(), cut.end() - 3),
       "a broken BPS patch: its CRC-32 is " + crcText(Bytes(cut.begin(), cut.end() - 7)) +
           ", not the " +
           [&] {
             char text[9];
             std::snprintf(text, sizeof text, "%08X", littleEndian32Of(cut, cut.size() - 7));
             return std::string(text);
           }() +
           " it records: the patch is damaged"},
      {"lying.bps", bpsPatchOf(0, huge, bpsAction(kTargetRead, huge, 0, {1, 2})),
       "a broken BPS patch: it gives more bytes than it holds"},
      {"short.bps", bpsPatchOf(0, 1u << 30, bpsAction(kTargetRead, 2, 0, {1, 2})),
       "a broken BPS patch: its actions make 2 bytes, not the 1073741824 of its target"},
      {"outside.bps", bpsPatchOf(10, 4, bpsAction(kSourceCopy, 4, -5)),
       "a broken BPS patch: a source copy reaches outside its source"},
      {"endless.bps", withPatchCrc(joined(Bytes{'B', 'P', 'S', '1'}, Bytes(30, 0))),
       "a broken BPS patch: a number in it does not fit in 64 bits"},
      {"open.ips", joined(Bytes{'P', 'A', 'T', 'C', 'H'}, ipsRecord(kTableOffsetU, {1, 2})),
       "a broken IPS patch: it ends without its EOF marker"},
      {"long.ips", joined(Bytes{'P', 'A', 'T', 'C', 'H'}, Bytes{0x00, 0x23, 0x3E, 0xFF, 0xFF, 1}),
       "a broken IPS patch: a record of 65535 bytes at byte 9022 runs past its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.patch);
    const auto told = cli({"info", file});
    EXPECT_EQ(told.status, 1);
    // A broken patch must be found out before anything is told of it: no partial report may reach
    // standard output.
    EXPECT_EQ(told.out, "");
    EXPECT_EQ(told.err, "vellmark-cli: " + file + ": " + c.why + "\n");
  }
}

// A patch whose target is 2^62 bytes, made by a run: told at once, its target never made.
TEST(PatchInfo, AVastTargetIsToldWithoutBeingMade) {
  TempFolder folder;
  const Bytes rom = programWithCrc32(kCleanCrc32U, 53);
  const std::uint64_t huge = std::uint64_t{1} << 62, n = rom.size();
  const auto file = folder.write(
      "vast.bps",
      bpsPatchOf(n, huge,
                 joined(joined(bpsAction(kSourceRead, n), bpsAction(kTargetRead, 1, 0, {0})),
                        bpsAction(kTargetCopy, huge - n - 1, static_cast<std::int64_t>(n))),
                 bitwiseCrc32(rom.data(), rom.size())));
  const auto told = cli({"info", file});
  ASSERT_EQ(told.status, 0) << told.err;
  // The zero CRC is the one the patch records, as only the source's CRC was handed to bpsPatchOf;
  // info repeats it without computing the target's.
  EXPECT_NE(told.out.find("target: 4611686018427387904 bytes, CRC-32 00000000\n"),
            std::string::npos)
      << told.out;
  // Bytes past the end of the source count as changed: 2^62 - 131072 is 4611686018427256832. The
  // table lies in the part copied from the source, so its levels are unchanged.
  EXPECT_NE(told.out.find("Level 6: unchanged\n"
                          "bytes changed elsewhere: 4611686018427256832\n"),
            std::string::npos)
      << told.out;
}

}  // namespace
