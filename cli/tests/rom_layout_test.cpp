// What vellmark-cli knows of a ROM before it writes: info's report, the refusal of files that
// are not of the game's layout, headerless ROMs, and the patch beside its ROM. The same cases on
// every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "cli/tests/cli_program.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_program::cli;
using cli_program::fields;
using testing_support::Bytes;
using testing_support::inesHeader;
using testing_support::joined;
using testing_support::kCleanCrc32E;
using testing_support::kCleanCrc32U;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;
using testing_support::programWithCrc32;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::withTable;

// Nine bytes fill bytes 7 to 15 of a header, so this text lands where iNES keeps the high half of
// the mapper number. Read as such, 'D' (0x44) would turn mapper 7 into 0x47, which is 71; the
// report must say 7.
const std::array<std::uint8_t, 9> kDiskDude{'D', 'i', 's', 'k', 'D', 'u', 'd', 'e', '!'};
// NES 2.0's mark in byte 7; nothing in bytes 8 to 15.
const std::array<std::uint8_t, 9> kNes2{0x08};

// The value of info's "time table" line where neither the dump, the times nor --region tells which
// table to read. No Level lines are expected beside it.
const std::string kNoTableKnown =
    "not known (not a known dump, and its times do not tell its release; give --region)";

// A zip archive holding one file, stored: local header, data, central directory, end record.
Bytes storedZip(const std::string& name, const Bytes& data) {
  // Writes the lowest byte first, as zip wants it: 0x04034B50 in 4 bytes becomes 50 4B 03 04, the
  // "PK" that opens an archive. The multiplication binds before the shift, so byte i is the value
  // shifted right by 8 * i bits.
  const auto little = [](Bytes& to, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) to.push_back(static_cast<std::uint8_t>(value >> 8 * i));
  };
  // One checksum serves both the local header and the central directory, which must agree. It
  // comes from the tests' own bitwise CRC-32.
  const std::uint32_t crc = testing_support::bitwiseCrc32(data.data(), data.size());
  // Stored data is not compressed, so this one number is written twice in each header: as the
  // compressed size and as the full size.
  const auto size = static_cast<std::uint32_t>(data.size());
  const auto nameSize = static_cast<std::uint32_t>(name.size());
  Bytes zip;
  little(zip, 0x04034B50, 4);
  // After the signature come version 2.0 (20), flags, method 0 for stored, time and date together
  // as one 4-byte zero, the CRC-32, both sizes, the length of the name and that of an empty extra
  // field: 30 bytes with the signature. The first entry alone spells out std::pair and so fixes
  // the type the braced ones take.
  for (const auto& [value, width] : {std::pair{20u, 2},
                                     {0u, 2},
                                     {0u, 2},
                                     {0u, 4},
                                     {crc, 4},
                                     {size, 4},
                                     {size, 4},
                                     {nameSize, 2},
                                     {0u, 2}})
    little(zip, value, width);
  // Name and data follow the local header with nothing between them, as the extra field has length
  // 0.
  zip.insert(zip.end(), name.begin(), name.end());
  zip.insert(zip.end(), data.begin(), data.end());
  // Taken before the directory's signature is written, as the end record must give the offset
  // where the directory starts. For "game.nes" holding 131088 bytes that is 30 + 8 + 131088 =
  // 131126.
  const auto directory = static_cast<std::uint32_t>(zip.size());
  little(zip, 0x02014B50, 4);
  // The same fields again with the maker's version in front, then zero lengths, disk number and
  // attributes. The last zero is the offset of the local header, right because the archive begins
  // with it. With the signature this makes 46 bytes.
  for (const auto& [value, width] : {std::pair{20u, 2},
                                     {20u, 2},
                                     {0u, 2},
                                     {0u, 2},
                                     {0u, 4},
                                     {crc, 4},
                                     {size, 4},
                                     {size, 4},
                                     {nameSize, 2},
                                     {0u, 2},
                                     {0u, 2},
                                     {0u, 2},
                                     {0u, 2},
                                     {0u, 4},
                                     {0u, 4}})
    little(zip, value, width);
  zip.insert(zip.end(), name.begin(), name.end());
  // Measured after the name and before the end record's signature, so that it covers the directory
  // and nothing else: 46 + 8 = 54 bytes for "game.nes".
  const auto directorySize = static_cast<std::uint32_t>(zip.size()) - directory;
  little(zip, 0x06054B50, 4);
  // Both disk numbers are 0, the entry is counted once for this disk and once for the whole
  // archive, then come the directory's size, its offset and an empty comment.
  for (const auto& [value, width] :
       {std::pair{0u, 2}, {0u, 2}, {1u, 2}, {1u, 2}, {directorySize, 4}, {directory, 4}, {0u, 2}})
    little(zip, value, width);
  return zip;
}

// Adds the six times behind whatever is there, so {"set", file} becomes set FILE 60 55 70 80 90
// 95. No two are equal and the first two fall, so times written in another order would show in the
// bytes. Further options may be appended after them.
std::vector<std::string> withTimes(std::vector<std::string> arguments) {
  arguments.insert(arguments.end(), {"60", "55", "70", "80", "90", "95"});
  return arguments;
}

// The same program is written with and without a header and both reports are compared whole, so a
// line added, lost or moved fails here.
TEST(RomInfo, ReportsACleanDumpHeaderedAndHeaderless) {
  // A stand-in has the clean dump's CRC-32, which identifies, but not its SHA-1.
  const std::string kStandInSha1 =
      "clean dump's SHA-1: does not match (the program ROM has the dump's CRC-32, not its bytes)\n";
  TempFolder folder;
  // Its CRC-32 is that of the clean U dump while its other bytes are not, so the release is
  // recognised by CRC-32 and the SHA-1 line has to own up to the mismatch.
  const Bytes program = programWithCrc32(kCleanCrc32U, 11);
  const auto headered = folder.write("headered.nes", joined(inesHeader(), program));
  const auto headerless = folder.write("headerless.nes", program);
  const auto withHeader = cli({"info", headered});
  const auto without = cli({"info", headerless});
  ASSERT_EQ(withHeader.status, 0) << withHeader.err;
  ASSERT_EQ(without.status, 0) << without.err;
  // For info even a headerless ROM is no cause for a message: the note stands in the report, where
  // show puts it on the error stream.
  EXPECT_EQ(withHeader.err + without.err, "");
  // Reads the expected levels from the bare program, so the offset is counted without a header.
  // Both reports therefore use kTableOffsetU - 16, that is 9022 - 16 = 9006, though the headered
  // one names bytes 9022 to 9027.
  const auto times = [&](std::size_t offset) {
    std::string lines;
    for (int level = 0; level < 6; ++level)
      lines += "Level " + std::to_string(level + 1) + ": " +
               std::to_string(program[offset + level]) + "\n";
    return lines;
  };
  // The headered file's own hashes are read back from its report to fill the text. Its "without
  // header" hashes are taken from the other report instead, which ties the two files together: the
  // program ROM must hash the same in both.
  const auto one = fields(withHeader.out), other = fields(without.out);
  EXPECT_EQ(withHeader.out,
            "size: 131088 bytes\n"
            "header: iNES\n"
            "mapper: 7\n"
            "program ROM: 131072 bytes\n"
            "character ROM: none\n"
            "CRC-32: " +
                one.at("CRC-32") +
                "\n"
                "MD5: " +
                one.at("MD5") +
                "\n"
                "SHA-1: " +
                one.at("SHA-1") +
                "\n"
                "CRC-32 without header: 09874777\n"
                "MD5 without header: " +
                other.at("MD5") +
                "\n"
                "SHA-1 without header: " +
                other.at("SHA-1") +
                "\n"
                "release: Marble Madness (U), the clean dump named Marble Madness (USA) in the "
                "databases\n" +
                kStandInSha1 + "time table: Marble Madness (U), bytes 9022 to 9027\n" +
                times(kTableOffsetU - 16));
  // No "without header" lines here: the whole file is the program ROM, so its plain hashes already
  // are the ones the headered report gives as its second set.
  EXPECT_EQ(without.out,
            "size: 131072 bytes\n"
            "header: none (a headerless ROM: its table lies 16 bytes earlier)\n"
            "mapper: unknown (no header)\n"
            "program ROM: 131072 bytes (the whole file)\n"
            "character ROM: unknown (no header)\n"
            "CRC-32: 09874777\n"
            "MD5: " +
                other.at("MD5") +
                "\n"
                "SHA-1: " +
                other.at("SHA-1") +
                "\n"
                "release: Marble Madness (U), the clean dump named Marble Madness (USA) in the "
                "databases\n" +
                kStandInSha1 + "time table: Marble Madness (U), bytes 9006 to 9011\n" +
                times(kTableOffsetU - 16));
  // The whole file's hashes are not the program ROM's.
  EXPECT_NE(one.at("SHA-1"), other.at("SHA-1"));
  EXPECT_NE(one.at("CRC-32"), "09874777");
}

// The published values of "abc", through the whole program.
TEST(RomInfo, HashesAreTheLibrariesPublishedValues) {
  // A text file will do, as info reports on what is no ROM too and still exits with 0.
  TempFolder folder;
  const auto report = cli({"info", folder.write("abc.txt", {'a', 'b', 'c'})});
  ASSERT_EQ(report.status, 0) << report.err;
  const auto values = fields(report.out);
  EXPECT_EQ(values.at("CRC-32"), "352441C2");
  EXPECT_EQ(values.at("MD5"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(values.at("SHA-1"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
  // Without a header or anything past the ROMs there is nothing to leave out, so the second set of
  // hashes is absent.
  EXPECT_EQ(values.count("SHA-1 without header"), 0u);
  // Three bytes hold no table: what is missing is said, not made up.
  EXPECT_EQ(values.at("time table"), kNoTableKnown);
  EXPECT_EQ(values.count("Level 1"), 0u);
  // With --region the table is settled, so the Level lines appear; three bytes end long before
  // offsets near 9000, and each level has to say so instead of showing a number.
  const auto asked = cli({"info", folder.file("abc.txt"), "--region", "U"});
  EXPECT_EQ(fields(asked.out).at("Level 1"), "past the end of the file");
}

TEST(RomInfo, TellsTheHeaderAndTheRelease) {
  // Bare programs with the CRC-32 of each clean dump. The cases put headers, trainers and surplus
  // bytes around them, and the release must still be found from the program ROM alone.
  const Bytes cleanU = programWithCrc32(kCleanCrc32U, 12);
  const Bytes cleanE = programWithCrc32(kCleanCrc32E, 13);
  // Six new bytes change the CRC-32, so this is no longer a known dump. Its times still tell the
  // release, unlike the 1 to 6 of editedOff at the same place, for which no table may be named.
  // The 16 is taken off because these programs have no header yet.
  const Bytes edited = withTable(cleanU, kTableOffsetU - 16, {5, 10, 15, 20, 25, 30});
  const Bytes editedE = withTable(cleanE, kTableOffsetE - 16, {5, 10, 15, 20, 25, 30});
  const Bytes editedOff = withTable(cleanU, kTableOffsetU - 16, {1, 2, 3, 4, 5, 6});
  const std::string notKnown =
      "the game's layout, not a known dump (edited, or another mapper-7 game)";
  // In inesHeader the second number counts 16 KiB of program ROM and the third 8 KiB of character
  // ROM: 8 gives 131072 bytes, and so does 16 in the third place. A trainer moves the table by
  // 512, from 9022 to 9534 for U and from 8993 to 9505 for E. The file cut after 9000 program
  // bytes is 16 + 9000 = 9016 long, where its header asks for 131088.
  const struct {
    const char* name;
    Bytes file;
    // Passed after the file name, in both forms: "--region", "U" as two arguments and "--region=U"
    // as one.
    std::vector<std::string> options;
    // Holds just the lines a case is about; the rest of the report is not looked at. The keys are
    // the labels in front of the colon.
    std::map<std::string, std::string> expected;
  } cases[] = {
      {"old.nes",
       joined(inesHeader(7, 8, 0, kDiskDude), cleanU),
       {},
       {{"header", "iNES, old (bytes 7 to 15 ignored)"},
        {"mapper", "7"},
        {"release",
         "Marble Madness (U), the clean dump named Marble Madness (USA) in the databases"}}},
      {"nes2.nes",
       joined(inesHeader(7, 8, 0, kNes2), cleanE),
       {},
       {{"header", "NES 2.0"},
        {"release",
         "Marble Madness (E), the clean dump named Marble Madness (Europe) in the databases"},
        {"time table", "Marble Madness (E), bytes 8993 to 8998"},
        {"Level 1", std::to_string(cleanE[kTableOffsetE - 16])}}},
      {"headerless-e.nes",
       cleanE,
       {},
       {{"time table", "Marble Madness (E), bytes 8977 to 8982"},
        {"Level 6", std::to_string(cleanE[kTableOffsetE - 16 + 5])}}},
      // Asked for, the other release's table.
      {"asked.nes",
       joined(inesHeader(), cleanE),
       {"--region", "U"},
       {{"release",
         "Marble Madness (E), the clean dump named Marble Madness (Europe) in the databases"},
        {"time table", "Marble Madness (U), bytes 9022 to 9027"}}},
      // No known dump: the table its times tell, or none.
      {"edited.nes",
       joined(inesHeader(), edited),
       {},
       {{"release", notKnown},
        {"time table", "Marble Madness (U), bytes 9022 to 9027, as its times suggest"},
        {"Level 1", "5"},
        {"Level 6", "30"}}},
      {"edited-e.nes",
       joined(testing_support::withTrainer(inesHeader()), joined(Bytes(512), editedE)),
       {},
       {{"release", notKnown},
        {"time table", "Marble Madness (E), bytes 9505 to 9510, as its times suggest"},
        {"Level 2", "10"}}},
      {"edited-off.nes", editedOff, {}, {{"release", notKnown}, {"time table", kNoTableKnown}}},
      {"edited-headerless.nes",
       editedOff,
       {"--region=U"},
       {{"release", notKnown}, {"Level 3", "3"}}},
      // What is past the ROMs is said, and left out of their hashes.
      {"overdump.nes",
       joined(joined(inesHeader(), cleanE), randomBytes(1000, 15)),
       {},
       {{"after the ROMs", "1000 bytes past what the header sizes (an overdump, or junk)"},
        {"CRC-32 without header", "51BF28AF"},
        {"release",
         "Marble Madness (E), the clean dump named Marble Madness (Europe) in the databases"},
        {"time table", "Marble Madness (E), bytes 8993 to 8998"}}},
      {"overdump-headerless.nes",
       joined(cleanU, Bytes(7)),
       {},
       {{"header", "none (a headerless ROM: its table lies 16 bytes earlier)"},
        {"program ROM", "131072 bytes"},
        {"after the ROMs", "7 bytes past the program ROM (an overdump, or junk)"},
        {"CRC-32 without header", "09874777"},
        {"time table", "Marble Madness (U), bytes 9006 to 9011"}}},
      // The trainer's 512 bytes are neither the header nor the program ROM.
      {"trainer.nes",
       joined(testing_support::withTrainer(inesHeader()), joined(randomBytes(512, 16), cleanU)),
       {},
       {{"trainer", "512 bytes before the program ROM: its table lies 512 bytes later"},
        {"CRC-32 without header", "09874777"},
        {"release",
         "Marble Madness (U), the clean dump named Marble Madness (USA) in the databases"},
        {"time table", "Marble Madness (U), bytes 9534 to 9539"},
        {"Level 4", std::to_string(cleanU[kTableOffsetU - 16 + 3])}}},
      // A mapper that is not the game's moves nothing, edited or not.
      {"mmc1-edited.nes",
       joined(inesHeader(1), edited),
       {"--region", "U"},
       {{"release",
         "the game's layout, not a known dump (edited, or another mapper-7 game), behind a "
         "header that does not describe it (mapper 1, not 7)"},
        {"Level 1", "5"}}},
      {"mmc1.nes",
       joined(inesHeader(1, 16), cleanE),
       {},
       {{"mapper", "1"},
        {"release",
         "Marble Madness (E), the clean dump named Marble Madness (Europe) in the databases, "
         "behind a header that does not describe it (mapper 1, not 7)"},
        {"time table", "Marble Madness (E), bytes 8993 to 8998"}}},
      {"mmc3.nes",
       joined(inesHeader(4, 8, 16), randomBytes(256 * 1024, 14)),
       {},
       {{"mapper", "4"},
        {"program ROM", "131072 bytes"},
        {"character ROM", "131072 bytes"},
        {"release", "not a Marble Madness ROM: mapper 4, not 7"}}},
      {"notes.txt",
       {'h', 'e', 'l', 'l', 'o', '\n'},
       {},
       {{"header", "none"},
        {"size", "6 bytes"},
        {"release", "not a Marble Madness ROM: no iNES header, and 6 bytes, not 131072"}}},
      {"game.zip",
       storedZip("game.nes", joined(inesHeader(), cleanU)),
       {},
       {{"header", "none"},
        {"release", "not a Marble Madness ROM: a zip archive: unpack the ROM from it first"}}},
      // A NES 2.0 header is one even where its sizes do not fit the file: said so, with its sizes.
      {"nes2-cut.nes",
       joined(inesHeader(7, 8, 0, kNes2), Bytes(cleanE.begin(), cleanE.begin() + 9000)),
       {},
       {{"header", "NES 2.0, its ROM sizes past the end of the file"},
        {"program ROM", "131072 bytes"},
        {"release",
         "not a Marble Madness ROM: the file ends inside its program ROM: 9016 bytes, not "
         "131088"}}},
      {"cut-header.nes",
       [] {
         // Dropping the last byte leaves the iNES mark whole but the header at 15 bytes, so the
         // file must be called cut short and not headerless.
         Bytes header = inesHeader();
         header.pop_back();
         return header;
       }(),
       {},
       {{"size", "15 bytes"},
        {"header", "cut short (the file ends inside its 16 bytes)"},
        {"release", "not a Marble Madness ROM: an iNES header cut short: 15 bytes, not 16"}}},
      {"one-byte.nes",
       {'N'},
       {},
       {{"size", "1 byte"},
        {"release", "not a Marble Madness ROM: no iNES header, and 1 byte, not 131072"}}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments{"info", folder.write(c.name, c.file)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto report = cli(arguments);
    // Ends the whole test and not just this case, as a failed run leaves no report worth reading.
    ASSERT_EQ(report.status, 0) << report.err;
    const auto values = fields(report.out);
    // at() throws for a label the report does not have, so a missing line fails the test as a
    // wrong value does.
    for (const auto& [label, value] : c.expected) EXPECT_EQ(values.at(label), value) << label;
  }
}

// set and patch refuse, with one line and exit 2, what is plainly not a ROM of the game's
// layout, and touch nothing; --any-file writes as the window does; show still shows.
TEST(RomLayout, SetAndPatchRefuseWhatIsNotOfTheLayout) {
  // Random bytes, so no case can pass for a known dump: what decides is the header, the sizes and
  // the kind of file.
  const Bytes program = randomBytes(128 * 1024, 14);
  const Bytes rom = joined(inesHeader(), program);
  const struct {
    const char* name;
    Bytes file;
    // The reason in the middle of the message, the same for set, patch and show. The cut ROM ends
    // at 9028 = 9022 + 6, so its header and U table are whole and it is refused all the same. The
    // large one has 16 times 16 KiB, 262144 bytes.
    std::string why;
  } cases[] = {
      {"random.nes", randomBytes(16 * 1024, 15), "no iNES header, and 16384 bytes, not 131072"},
      {"notes.txt", {'h', 'e', 'l', 'l', 'o', '\n'}, "no iNES header, and 6 bytes, not 131072"},
      {"game.zip", storedZip("game.nes", rom), "a zip archive: unpack the ROM from it first"},
      {"mmc3.nes", joined(inesHeader(4, 8, 16), joined(program, program)), "mapper 4, not 7"},
      {"large.nes", joined(inesHeader(7, 16), joined(program, program)),
       "262144 bytes of program ROM, not 131072"},
      {"cut.nes", Bytes(rom.begin(), rom.begin() + 9028),
       "the file ends inside its program ROM: 9028 bytes, not 131088"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that an edit.ips left by an earlier one cannot hide or fake a
    // result.
    TempFolder folder;
    const auto file = folder.write(c.name, c.file);
    // Both commands must print exactly this line, starting with the path as it was given.
    const std::string refusal = "vellmark-cli: " + file + ": not a Marble Madness ROM (" + c.why +
                                "); give --any-file to write anyway\n";
    // Given without --region, and still the layout is what the message is about.
    const auto set = cli(withTimes({"set", file}));
    EXPECT_EQ(set.status, 2);
    EXPECT_EQ(set.err, refusal);
    const auto patch = cli(withTimes({"patch", file, "-o", folder.file("edit.ips")}));
    EXPECT_EQ(patch.status, 2);
    EXPECT_EQ(patch.err, refusal);
    // Checked after both refusals and before the forced write, which does change the file.
    EXPECT_EQ(readAll(file), c.file);
    EXPECT_FALSE(std::filesystem::exists(folder.file("edit.ips")));

    // rfind with position 0 asks whether the message starts with this text, so show may say more
    // after it.
    const auto shown = cli({"show", file, "--values"});
    EXPECT_EQ(shown.err.rfind("vellmark-cli: " + file + ": not a Marble Madness ROM (" + c.why +
                                  "); the times shown are the bytes where the game keeps them\n",
                              0),
              0u)
        << shown.err;

    // Anyway: the six bytes at the table, the file lengthened where it is short.
    const auto forced = cli(withTimes({"set", file, "--any-file", "--region", "U"}));
    EXPECT_EQ(forced.status, 0) << forced.err;
    Bytes expected = c.file;
    // The text file's 6 bytes grow to 9022 + 6 = 9028, with zeros between its end and the table.
    // The cut ROM has just that length and keeps it.
    if (expected.size() < kTableOffsetU + 6) expected.resize(kTableOffsetU + 6);
    EXPECT_EQ(readAll(file), withTable(expected, kTableOffsetU, {60, 55, 70, 80, 90, 95}));
  }
}

// A headerless ROM keeps each table 16 bytes earlier: show, set and patch find it there, for
// both releases, and say so; the same ROM with its header has the table where the window reads.
TEST(RomLayout, AHeaderlessRomHasItsTableSixteenBytesEarlier) {
  // The table is at 9022 for U and 8993 for E in a headered file, so at 9006 and 8977 here. The
  // program is random and no known dump, so --region says which is meant.
  for (const auto& [region, offset] : {std::pair{"U", kTableOffsetU}, {"E", kTableOffsetE}}) {
    SCOPED_TRACE(region);
    TempFolder folder;
    // The table goes into the bare program at offset - 16; the header put in front of one copy
    // then moves it to offset.
    const Bytes program = withTable(randomBytes(128 * 1024, 16), offset - 16, {1, 2, 3, 4, 5, 6});
    const auto headerless = folder.write("headerless.nes", program);
    const auto headered = folder.write("headered.nes", joined(inesHeader(), program));
    for (const auto& rom : {headerless, headered}) {
      SCOPED_TRACE(rom);
      const auto shown = cli({"show", rom, "--region", region, "--values"});
      EXPECT_EQ(shown.status, 0) << shown.err;
      EXPECT_EQ(shown.out, "1 2 3 4 5 6\n");
      // The note goes to the error stream, so the output stays the six numbers alone for a script
      // to read. The headered copy must give no note.
      EXPECT_EQ(shown.err, rom == headerless ? "vellmark-cli: " + rom +
                                                   ": a headerless ROM: its table lies 16 bytes "
                                                   "earlier\n"
                                             : "");
    }
    // Made before set runs, while the file still holds its first times.
    const auto patch =
        cli(withTimes({"patch", headerless, "--region", region, "-o", folder.file("edit.ips")}));
    EXPECT_EQ(patch.status, 0) << patch.err;
    // The offset in the headerless file itself: 9006 is 0x232E for U and 8977 is 0x2311 for E.
    const auto at = offset - 16;
    // The whole IPS file: "PATCH", the offset in three bytes and the size in two, highest byte
    // first, then the six times and "EOF". The offset's top byte is 0 because both tables lie
    // below 65536; for U the three are 00 23 2E.
    const Bytes ips{'P',
                    'A',
                    'T',
                    'C',
                    'H',
                    0,
                    static_cast<std::uint8_t>(at >> 8),
                    static_cast<std::uint8_t>(at),
                    0,
                    6,
                    60,
                    55,
                    70,
                    80,
                    90,
                    95,
                    'E',
                    'O',
                    'F'};
    EXPECT_EQ(readAll(folder.file("edit.ips")), ips);
    const auto set = cli(withTimes({"set", headerless, "--region", region}));
    EXPECT_EQ(set.status, 0) << set.err;
    // Nothing but the six bytes may differ from the first program, and the file must not have
    // gained a header.
    EXPECT_EQ(readAll(headerless), withTable(program, at, {60, 55, 70, 80, 90, 95}));
  }
}

// A BPS patch names the whole file, header included; an IPS patch only the six bytes.
TEST(RomLayout, ABpsPatchRefusesACopyWithAnotherHeader) {
  TempFolder folder;
  const Bytes program = randomBytes(128 * 1024, 17);
  const Bytes rom = joined(inesHeader(), program);
  // The same program behind a header of the same length that differs in bytes 7 to 15, so the
  // table lies at the same offset in both files.
  const Bytes otherHeader = joined(inesHeader(7, 8, 0, kDiskDude), program);
  const auto file = folder.write("rom.nes", rom);
  ASSERT_EQ(cli(withTimes({"patch", file, "--region", "U", "-o", folder.file("edit.bps")})).status,
            0);
  ASSERT_EQ(cli(withTimes({"patch", file, "--region", "U", "-o", folder.file("edit.ips")})).status,
            0);
  const Bytes bps = readAll(folder.file("edit.bps"));
  // The patch must first work on its own ROM, or the refusal below would prove nothing about the
  // header.
  ASSERT_TRUE(testing_support::applyBps(rom, bps).target);
  // A BPS patch carries the CRC-32 of its source file, and the header's bytes count in it, so one
  // made for another header does not apply even though the program is the same.
  EXPECT_EQ(testing_support::applyBps(otherHeader, bps).refusal, "the source has another CRC-32");
  const Bytes ips = readAll(folder.file("edit.ips"));
  // "PATCH", offset and size, the times, "EOF": 19 bytes, with no checksum of the source among
  // them.
  EXPECT_EQ(ips.size(), 5u + 5u + 6u + 3u);  // one record of the six bytes, wherever the header
}

// What an IPS patch makes of a file: each record's bytes at its offset, the file lengthened
// where a record ends past it. The program's writer makes no RLE records.
Bytes appliedIps(Bytes file, const Bytes& patch) {
  // Starts behind the 5 bytes of "PATCH". The length is tested first, so the comparison with "EOF"
  // never reads past the patch. A record at offset 0x454F46 would look like the end mark, but that
  // is above four million and far beyond these ROMs.
  for (std::size_t at = 5;
       at + 3 <= patch.size() && !std::equal(patch.begin() + static_cast<long>(at),
                                             patch.begin() + static_cast<long>(at) + 3, "EOF");) {
    // Highest byte first, so 00 23 2E is 35 * 256 + 46 = 9006. Each byte is widened before the
    // shift where the shift needs it, and at() throws if the record is cut off.
    const std::size_t offset =
        std::size_t{patch.at(at)} << 16 | std::size_t{patch.at(at + 1)} << 8 | patch.at(at + 2);
    const std::size_t size = std::size_t{patch.at(at + 3)} << 8 | patch.at(at + 4);
    // Must come before the copy, which does not lengthen the file itself; the gap is filled with
    // zeros.
    if (file.size() < offset + size) file.resize(offset + size);
    std::copy_n(patch.begin() + static_cast<long>(at) + 5, size,
                file.begin() + static_cast<long>(offset));
    // Past offset, size and data: a record of six bytes at 5 leads to 16, where the "EOF" of a
    // 19-byte patch stands.
    at += 5 + size;
  }
  return file;
}

// --layout makes the patch for the same dump headered or headerless, whatever the ROM's own
// layout: its ROMs alone, behind the plain iNES header where one is wanted, the table where that
// layout keeps it; without it, or for the layout the ROM has, the patch is for the ROM itself.
TEST(RomLayout, APatchIsForTheLayoutItNames) {
  // Carries the clean U dump's CRC-32, so no command in the loop below has to give --region.
  const Bytes program = programWithCrc32(kCleanCrc32U, 19);
  const struct {
    const char* what;
    Bytes file;
    // Where the program ROM begins in the file: 0 without a header, 16 behind one, 528 behind a
    // header and trainer. The test also takes 0 to mean that the ROM is headerless.
    std::size_t programAt;
  } roms[] = {
      {"headered", joined(inesHeader(), program), 16},
      {"headerless", program, 0},
      {"behind a trainer",
       joined(testing_support::withTrainer(inesHeader()), joined(randomBytes(512, 20), program)),
       16 + 512},
      {"headered, overdumped", joined(joined(inesHeader(), program), randomBytes(999, 21)), 16},
      {"headerless, overdumped", joined(program, randomBytes(64, 22)), 0},
  };
  const Bytes times{60, 55, 70, 80, 90, 95};
  TempFolder folder;
  for (const auto& rom : roms) {
    const auto file = folder.write("rom.nes", rom.file);
    for (const std::string layout : {"", "headered", "headerless"}) {
      for (const std::string format : {"bps", "ips"}) {
        SCOPED_TRACE(std::string(rom.what) + ", --layout " + layout + ", " + format);
        const auto patchFile = folder.file("edit." + format);
        // --force because each ROM and layout writes the same edit.bps and edit.ips over those of
        // the round before.
        auto arguments = withTimes({"patch", file, "-o", patchFile, "--force"});
        if (!layout.empty()) arguments.insert(arguments.end(), {"--layout", layout});
        const auto made = cli(arguments);
        ASSERT_EQ(made.status, 0) << made.err;
        EXPECT_EQ(readAll(file), rom.file);
        // A conversion takes a named layout that the ROM does not have. A ROM with a trainer
        // counts as headered, so "headered" leaves it as it is, trainer included, while
        // "headerless" converts it.
        const bool converted = !layout.empty() && (layout == "headerless") != (rom.programAt == 0);
        // The file the patch is meant for. Unconverted, it is the ROM with its trainer or surplus
        // bytes; converted, it is the program alone or behind the plain header, so the overdumped
        // headerless ROM becomes 16 + 131072 bytes.
        const Bytes source = !converted               ? rom.file
                             : layout == "headerless" ? program
                                                      : joined(inesHeader(), program);
        const std::size_t programAt = !converted ? rom.programAt : layout == "headerless" ? 0 : 16;
        // kTableOffsetU counts a 16-byte header, so that is taken off before the program's real
        // start is added: 9006 headerless, 9022 headered, 528 + 9006 = 9534 behind a trainer.
        const std::size_t at = programAt + kTableOffsetU - 16;
        const Bytes patch = readAll(patchFile);
        // Both sides of the choice are optionals, so a BPS patch that is refused gives an empty
        // one and fails here. An IPS patch cannot refuse a wrong source, so for it the bytes that
        // result are the whole proof.
        EXPECT_EQ(format == "bps" ? testing_support::applyBps(source, patch).target
                                  : std::optional<Bytes>(appliedIps(source, patch)),
                  withTable(source, at, times));
      }
    }
  }
  const auto notes = folder.write("notes.txt", {'h', 'i'});
  // --any-file does not help here: to convert a file its program ROM must be found, and this one
  // has none.
  const auto refused =
      cli(withTimes({"patch", notes, "--any-file", "--region", "U", "--layout", "headered"}));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "vellmark-cli: " + notes +
                             ": not a Marble Madness ROM (no iNES header, and 2 bytes, not "
                             "131072); --layout needs a ROM of the game's layout\n");
  // The message is about the layout's name although the file is no ROM either, so the name is
  // checked before the file.
  const auto bad = cli(withTimes({"patch", notes, "--layout", "trainer"}));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(
      bad.err.rfind("vellmark-cli: 'trainer' is not a layout: use headered or headerless\n", 0), 0u)
      << bad.err;
}

// Without -o the patch is NAME.bps beside the ROM, the name emulators look for; an existing one
// needs --force.
TEST(RomLayout, APatchWithoutAnOutputGoesBesideTheRom) {
  TempFolder folder;
  // A dot in the folder's name and none in the file's: cutting the path at its last dot would give
  // v1.bps instead of v1.2/game.bps.
  std::filesystem::create_directory(folder.path() / "v1.2");
  const Bytes rom = testing_support::romOfLayout(18);
  const struct {
    const char* rom;
    std::vector<std::string> options;
    const char* patch;
    // The first bytes of the patch, which show that its format agrees with its extension and with
    // --format.
    const char* marker;
  } cases[] = {
      {"Marble Madness (USA).nes", {}, "Marble Madness (USA).bps", "BPS1"},
      {"v1.2/game", {}, "v1.2/game.bps", "BPS1"},
      {"two.dots.nes", {}, "two.dots.bps", "BPS1"},
      {"ips.nes", {"--format", "ips"}, "ips.ips", "PATCH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rom);
    const auto file = folder.write(c.rom, rom);
    auto arguments = withTimes({"patch", file});
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto made = cli(arguments);
    ASSERT_EQ(made.status, 0) << made.err;
    const Bytes patch = readAll(folder.file(c.patch));
    const std::string marker(c.marker);
    // Compares as many bytes as the marker has, 4 for BPS1 and 5 for PATCH.
    EXPECT_EQ(std::string(patch.begin(), patch.begin() + static_cast<long>(marker.size())), marker);
    // The same command again finds its own patch in the way. That is exit 1, unlike the 2 for a
    // file or layout that is refused.
    const auto again = cli(arguments);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err,
              "vellmark-cli: " + folder.file(c.patch) + " exists; give --force to replace it\n");
    arguments.push_back("--force");
    EXPECT_EQ(cli(arguments).status, 0);
  }
}

}  // namespace
