// vellmark-cli run as a program, in what it does alike on every system: its usage, its help,
// set and show, the patches it makes and the files it refuses. Text is compared with its lines
// ended by "\n"; the system's own line ends are checked as it is read.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "cli/tests/cli_program.h"
#include "cli/tests/not_a_file.h"
#include "cli/tests/release_letters.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_program::cli;
using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::romOfLayout;
using testing_support::TempFolder;
using testing_support::withTable;

// Tests here run the built program and judge it from outside, by its exit status, its two output
// streams and the bytes of the files it leaves. Those that need files write ROMs into a temporary
// folder and keep the original bytes in memory, since set changes a ROM in place and the expected
// file is built from that copy with withTable. Larger groups of cases are arrays of local structs
// walked by one loop, with SCOPED_TRACE telling which row failed. Throughout, status 1 stands for
// a file that fails and 2 for bad usage or a refused file. The two offsets say where the six times
// lie for each region.
constexpr std::size_t kU = testing_support::kTableOffsetU, kE = testing_support::kTableOffsetE;

// The file an IPS patch makes of a ROM: each record's bytes at its offset, the file lengthened
// with zeros where a record lies beyond its end.
Bytes applyIps(Bytes rom, const Bytes& patch) {
  // The five letters PATCH are stepped over unchecked; the first record, or the end mark, starts
  // right after them.
  std::size_t at = 5;
  // The end mark stands where a record's three-byte offset would. The records of these tests lie
  // near 0x00233E, so their offsets begin with a zero byte and cannot be taken for the letters.
  while (std::string(patch.begin() + static_cast<long>(at),
                     patch.begin() + static_cast<long>(at) + 3) != "EOF") {
    // Both numbers are stored high byte first: 00 23 3E gives 0x233E, which is 9022, and the size
    // 00 02 gives 2.
    const std::size_t offset = patch[at] << 16 | patch[at + 1] << 8 | patch[at + 2];
    const std::size_t size = patch[at + 3] << 8 | patch[at + 4];
    // Room has to be made before the copy, which would otherwise write past the end. Six bytes at
    // 9022 in an empty file lengthen it to 9028, the gap filled with zeros.
    if (rom.size() < offset + size) rom.resize(offset + size);
    // The iterator into the ROM is taken after the resize, which may have moved its storage.
    std::copy_n(patch.begin() + static_cast<long>(at + 5), size,
                rom.begin() + static_cast<long>(offset));
    // A record is five bytes of offset and size, then its data. In the U patch expected further
    // down, the records start at 5 and 12 and the end mark is at 18.
    at += 5 + size;
  }
  return rom;
}

// Runs set and then show for each region letter in both cases, so a lower-case letter has to
// choose the same table as its capital. The region is given as two arguments to set and in the
// joined form to show, and the times include both ends of the range, 0 and 255.
TEST(Cli, SetThenShowRoundTripsAtBothOffsets) {
  TempFolder folder;
  for (const auto& [region, offset] :
       {std::pair{"U", kU}, std::pair{"E", kE}, std::pair{"u", kU}, std::pair{"e", kE}}) {
    SCOPED_TRACE(region);
    // The ROM is written anew on each pass, so a table left by the region before cannot make this
    // one pass. As its release is not known, the region given is what has to choose the table.
    const Bytes original = testing_support::romOfNoKnownDump(21);
    const auto rom = folder.write("rom.nes", original);
    const auto set = cli({"set", rom, "--region", region, "60", "0", "255", "95", "7", "100"});
    EXPECT_EQ(set.status, 0) << set.err;
    // A set that succeeds prints nothing on either stream; joining the two checks both at once.
    EXPECT_EQ(set.out + set.err, "");
    // The whole file is compared, not just the table, so a byte changed anywhere else fails too.
    EXPECT_EQ(readAll(rom), withTable(original, offset, {60, 0, 255, 95, 7, 100}));
    const auto show = cli({"show", rom, std::string("--region=") + region});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out,
              "Level 1: 60\nLevel 2: 0\nLevel 3: 255\nLevel 4: 95\nLevel 5: 7\nLevel 6: 100\n");
  }
}

// A ROM whose times tell no release: show reads the U table and says so, set refuses.
TEST(Cli, WithoutARegionARomOfNoKnownReleaseIsShownAtTheUTableAndNotWritten) {
  TempFolder folder;
  const Bytes original = withTable(romOfLayout(), kU, {1, 2, 3, 4, 5, 6});
  const auto rom = folder.write("rom.nes", original);
  const auto shown = cli({"show", rom});
  EXPECT_EQ(shown.out, "Level 1: 1\nLevel 2: 2\nLevel 3: 3\nLevel 4: 4\nLevel 5: 5\nLevel 6: 6\n");
  EXPECT_EQ(shown.err, "vellmark-cli: " + rom +
                           ": not a known dump, and its times do not tell its release; the times "
                           "shown are the U table's; give --region to choose\n");
  const auto set = cli({"set", rom, "9", "9", "9", "9", "9", "9"});
  EXPECT_EQ(set.status, 2);
  EXPECT_EQ(set.err, "vellmark-cli: " + rom +
                         ": not a known dump, and its times do not tell its release; give "
                         "--region " +
                         cli_program::releaseLetters() + "\n");
  // The refusal must come before any write: the file still has its first bytes.
  EXPECT_EQ(readAll(rom), original);
  // The same times are taken once a region is given, so the missing region was the one reason for
  // the refusal above.
  ASSERT_EQ(cli({"set", rom, "--region", "U", "9", "9", "9", "9", "9", "9"}).status, 0);
  EXPECT_EQ(readAll(rom), withTable(original, kU, {9, 9, 9, 9, 9, 9}));
}

// An empty file given to set with --any-file grows just far enough to hold the table. The E table
// starts at 8993, so with its six bytes the file is 8999 long, and the times are its last six
// bytes.
TEST(Cli, SetOnAShortFileLengthensItAsSaveRomDoes) {
  TempFolder folder;
  const auto rom = folder.write("empty.nes", {});
  ASSERT_EQ(cli({"set", rom, "--any-file", "--region", "E", "1", "2", "3", "4", "5", "6"}).status,
            0);
  const Bytes saved = readAll(rom);
  ASSERT_EQ(saved.size(), 8999u);
  EXPECT_EQ(Bytes(saved.end() - 6, saved.end()), (Bytes{1, 2, 3, 4, 5, 6}));
}

// Checks the patch byte for byte at both offsets, and that making it leaves the ROM as it was. The
// test relies on the .ips name to get an IPS patch, as it gives no --format.
TEST(Cli, PatchTurnsTheCurrentTableIntoTheGivenOne) {
  TempFolder folder;
  // Going from six times of 60 to 65 70 60 60 60 99 changes levels 1, 2 and 6. The neighbours
  // share one record of two bytes at the table's start, and level 6 has its own five bytes further
  // on: 0x233E and 0x2343 for U, 0x2321 and 0x2326 for E. The unchanged times between them are in
  // no record.
  const struct {
    const char* region;
    std::size_t offset;
    Bytes expected;
  } cases[] = {
      {"U", kU, {'P', 'A',  'T',  'C',  'H',  0x00, 0x23, 0x3E, 0x00, 0x02, 65,
                 70,  0x00, 0x23, 0x43, 0x00, 0x01, 99,   'E',  'O',  'F'}},
      {"E", kE, {'P', 'A',  'T',  'C',  'H',  0x00, 0x23, 0x21, 0x00, 0x02, 65,
                 70,  0x00, 0x23, 0x26, 0x00, 0x01, 99,   'E',  'O',  'F'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.region);
    const Bytes original = withTable(romOfLayout(5), c.offset, {60, 60, 60, 60, 60, 60});
    const auto rom = folder.write("rom.nes", original);
    const auto patchFile = folder.file(std::string("edit-") + c.region + ".ips");
    const auto result = cli(
        {"patch", rom, "--region", c.region, "65", "70", "60", "60", "60", "99", "-o", patchFile});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(readAll(patchFile), c.expected);
    EXPECT_EQ(readAll(rom), original);
  }
}

TEST(Cli, PatchOfAnUnchangedTableHasNoRecordsAndRefusesToOverwrite) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", withTable(romOfLayout(), kU, {1, 2, 3, 4, 5, 6}));
  const auto patchFile = folder.file("same.ips");
  ASSERT_EQ(
      cli({"patch", rom, "--region", "U", "1", "2", "3", "4", "5", "6", "-o", patchFile}).status,
      0);
  EXPECT_EQ(readAll(patchFile), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));

  // The first time is now 9, so this patch would differ from the one already there; had it been
  // written despite the refusal, the comparison below would show it.
  const auto refused =
      cli({"patch", rom, "--region", "U", "9", "2", "3", "4", "5", "6", "-o", patchFile});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(readAll(patchFile), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));

  ASSERT_EQ(
      cli({"patch", rom, "--region=U", "9", "2", "3", "4", "5", "6", "-o", patchFile, "--force"})
          .status,
      0);
  // One changed time makes one record: 5 letters at the start, 5 bytes of offset and size with 1
  // of data, and 3 letters at the end, 14 bytes in place of the earlier 8.
  EXPECT_EQ(readAll(patchFile).size(), 5u + 6u + 3u);
}

// Many rows name a ROM that does not exist. Were the file opened before the arguments are checked,
// the run would end in status 1 with "File not found", as the test of file failures shows; status
// 2 with the argument named proves the order.
TEST(Cli, BadUsageIsRefusedBeforeAnyFileIsOpened) {
  TempFolder folder;
  const Bytes original = romOfLayout(8);
  const auto rom = folder.write("rom.nes", original);
  const auto missing = folder.file("missing.nes");
  const auto patchFile = folder.file("out.ips");
  // Some rows differ from a valid command by one detail. After "--" an option is an ordinary word,
  // so "--region" there counts as a second file and "-o" as a seventh time. Leading zeros do not
  // hide a number out of range: 0256 is refused like 256, and the message repeats it as typed.
  const struct {
    std::vector<std::string> arguments;
    const char* named;  // what the message must name
  } cases[] = {
      {{}, "no command"},
      {{"frobnicate", rom}, "'frobnicate'"},
      {{"show"}, "no ROM file"},
      {{"show", rom, "extra"}, "only the ROM file"},
      {{"show", rom, "--region", "5"}, "'5'"},
      {{"show", rom, "--region", "\\\"5\\"}, "'\\\"5\\'"},  // as typed, quote and backslashes
      {{"show", rom, "--region"}, "--region needs a value"},
      {{"show", rom, "--fast"}, "'--fast'"},
      {{"set", missing, "1", "2", "3", "4", "5"}, "exactly six times"},
      {{"set", missing, "1", "2", "3", "4", "5", "6", "7"}, "exactly six times"},
      {{"set", missing, "1", "2", "3", "4", "5", "256"}, "'256'"},
      {{"set", missing, "1", "2", "3", "4", "5", "1000"}, "'1000'"},
      {{"set", missing, "1", "2", "3", "4", "5", "99999999999"}, "'99999999999'"},
      {{"set", missing, "abc", "2", "3", "4", "5", "6"}, "'abc'"},
      {{"set", missing, "1", "2.5", "3", "4", "5", "6"}, "'2.5'"},
      {{"set", missing, "1", "2", "+3", "4", "5", "6"}, "'+3'"},
      {{"set", missing, "1", "2", "3", "", "5", "6"}, "''"},
      {{"set", missing, "1", "2", "3", "4", "-5", "6"}, "'-5'"},
      {{"set", rom, "1", "2", "3", "4", "5", "x6"}, "'x6'"},
      {{"set", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile}, "'-o'"},
      {{"info", rom, "--any-file"}, "'--any-file'"},
      {{"show", rom, "--json"}, "'--json'"},
      {{"info", rom, "--values"}, "'--values'"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o"}, "-o needs a value"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "--outputXYZ", patchFile}, "'--outputXYZ'"},
      {{"show", rom, "--regionE"}, "'--regionE'"},
      {{"show", rom, "--values=1"}, "'--values=1'"},
      {{"set", rom, "--values", "1", "2", "3", "4", "5", "6"}, "'--values'"},
      {{"show", "--", rom, "--region"}, "only the ROM file"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "--", "-o", patchFile}, "exactly six times"},
      {{"set", missing, "-0", "2", "3", "4", "5", "6"}, "'-0' is not a time"},
      {{"set", missing, "1", "2", "3", "4", "5", "0256"}, "'0256' is not a time"},
      {{"set", missing, "1", "2", "3", "4", "5", "00001000"}, "'00001000' is not a time"},
      {{"set", missing, "it's", "2", "3", "4", "5", "6"}, "vellmark-cli: \"it's\" is not a time"},
      {{"show", rom, "--region", "U", "--region=E"}, "--region given twice"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile, "--output", patchFile},
       "the patch file given twice"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile, "--format", "ips",
        "--format=bps"},
       "--format given twice"},
      {{"show", rom, "--values", "--values"}, "--values given twice"},
      {{"info", rom, "--json", "--json"}, "--json given twice"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile, "--force", "--force"},
       "--force given twice"},
      {{"set", rom, "--any-file", "1", "2", "3", "4", "5", "6", "--any-file"},
       "--any-file given twice"},
      {{"--version", "extra"}, "--version takes nothing after it"},
      {{"-V", "-V"}, "-V takes nothing after it"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "--output="}, "name is empty"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o", ""}, "name is empty"},
      {{"show", ""}, "the ROM file's name is empty"},
      {{"info", ""}, "the ROM file's name is empty"},
      {{"set", "", "1", "2", "3", "4", "5", "6"}, "the ROM file's name is empty"},
      {{"patch", "", "1", "2", "3", "4", "5", "6", "-o", patchFile},
       "the ROM file's name is empty"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The brackets keep an empty argument visible in the trace. The first row has no arguments at
    // all, so front(), used for the trace in other tests, could not be called here.
    for (const auto& argument : c.arguments) line += "[" + argument + "] ";
    SCOPED_TRACE(line);
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 2);
    // The text need only occur somewhere in the message, so the wording around it may change
    // without breaking a row.
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // One ROM serves all the rows, so a refused command that had written to it would show here,
  // after the loop. The two names below must not have come into being either.
  EXPECT_EQ(readAll(rom), original);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(patchFile));
}

TEST(Cli, FileFailuresNameTheFileAndSayWhatTheWindowSays) {
  TempFolder folder;
  const auto missing = folder.file("missing.nes");
  // The U table starts at 9022, so 9025 bytes hold its first three levels and end before the
  // fourth. That is why show prints three lines for this file before it fails, and none for the
  // file of 10 bytes.
  const auto shortRom = folder.write("short.nes", Bytes(9025, 1));
  const auto patchFile = folder.file("out.ips");
  const auto noFolder = folder.file("no/rom.nes");
  // show reads any file, and says first what it is not.
  const auto notOfLayout = [](const std::string& rom, int size) {
    // The note and the failure are two lines of standard error, each starting with the program's
    // name. The loop below puts the name before the first and ends the last; the name at the end
    // of this text is for the second.
    return rom + ": not a Marble Madness ROM (no iNES header, and " + std::to_string(size) +
           " bytes, not 131072); the times shown are the bytes where the game keeps them\n" +
           "vellmark-cli: ";
  };
  // Messages are compared whole, without the program's name and the line end that the loop adds. A
  // path through an ordinary file, such as short.nes/rom.nes, counts as a folder not found, not as
  // a file not found. The patch row has a ROM that can be read, so its failure is about the
  // output's folder.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
    std::string out = "";  // a ROM that ends inside its table shows the levels it holds
  } cases[] = {
      {{"show", missing}, missing + ": File not found."},
      {{"set", noFolder, "1", "2", "3", "4", "5", "6"}, noFolder + ": Folder not found."},
      {{"show", noFolder}, noFolder + ": Folder not found."},
      {{"info", noFolder}, noFolder + ": Folder not found."},
      {{"show", shortRom + "/rom.nes"}, shortRom + "/rom.nes: Folder not found."},
      {{"show", shortRom},
       notOfLayout(shortRom, 9025) + shortRom + ": Read beyond end of file.",
       "Level 1: 1\nLevel 2: 1\nLevel 3: 1\n"},
      // On one line, the levels it holds would be read as set's six times.
      {{"show", shortRom, "--values"},
       notOfLayout(shortRom, 9025) + shortRom + ": Read beyond end of file."},
      {{"show", folder.write("tiny.nes", Bytes(10, 1))},
       notOfLayout(folder.file("tiny.nes"), 10) + folder.file("tiny.nes") +
           ": Read beyond end of file."},
      {{"patch", missing, "1", "2", "3", "4", "5", "6", "-o", patchFile},
       missing + ": File not found."},
      {{"patch", shortRom, "--any-file", "--region", "U", "1", "2", "3", "4", "5", "6", "-o",
        folder.file("no/out.ips")},
       folder.file("no/out.ips") + ": Folder not found."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: " + c.err + "\n");
    EXPECT_EQ(result.out, c.out);
  }
  // A failed set or show must not create the file it did not find, and a patch whose ROM is
  // missing must leave no output behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(patchFile));
  EXPECT_EQ(readAll(shortRom), Bytes(9025, 1));
}

// --force allows an existing output to be replaced, but not when that output is the ROM: the
// refusal stands and counts as bad usage.
TEST(Cli, PatchNeverReplacesTheRomItself) {
  TempFolder folder;
  const Bytes original = romOfLayout(3);
  const auto rom = folder.write("rom.nes", original);
  const auto result = cli({"patch", rom, "1", "2", "3", "4", "5", "6", "-o", rom, "--force"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "vellmark-cli: the patch would replace the ROM itself\n");
  EXPECT_EQ(readAll(rom), original);
  // Refused before the ROM is opened, so even a ROM too short to read is refused as usage.
  const auto shortRom = folder.write("short.nes", Bytes(10));
  // There is no --force here, and an existing output then gives status 1, as for same.ips above.
  // Status 2 shows that the check for the ROM itself comes before that one too.
  EXPECT_EQ(cli({"patch", shortRom, "1", "2", "3", "4", "5", "6", "-o", shortRom}).status, 2);
}

// The whole help and each command's on a ROM end in every exit status it may give; set's says
// that a ROM it wrote needs --region from then on.
TEST(Cli, EveryHelpNamesEachExitStatus) {
  // show, set and patch share these phrases; the general help and that of info word theirs
  // differently and list their own below.
  const std::vector<std::string> every{"0 on success", "1 when a file cannot be read or written",
                                       "2 for bad usage or a file refused"};
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> statuses;
  } helps[] = {
      {{"--help"},
       {"0 on success",
        "1 when a file cannot be read or written or a patch given to info is broken",
        "2 for bad usage or a file refused"}},
      {{"info", "--help"},
       {"0 when every file was told", "1 when any cannot be read or is a broken patch",
        "2 for bad usage or when any is refused"}},
      {{"show", "--help"}, every},
      {{"set", "--help"}, every},
      {{"patch", "--help"}, every},
  };
  for (const auto& h : helps) {
    SCOPED_TRACE(h.arguments.front());
    std::string text = cli(h.arguments).out;
    // Help is broken into lines, so a phrase may be split by a line end. With line ends turned
    // into spaces it is found wherever the break falls.
    std::replace(text.begin(), text.end(), '\n', ' ');
    const auto at = text.find("Exit status: ");
    ASSERT_NE(at, std::string::npos) << text;
    // The search starts at the heading, so the same words earlier in the help do not count.
    for (const auto& status : h.statuses)
      EXPECT_NE(text.find(status, at), std::string::npos) << status;
  }
  std::string set = cli({"set", "--help"}).out;
  std::replace(set.begin(), set.end(), '\n', ' ');
  EXPECT_NE(set.find("a later set or patch of it needs --region"), std::string::npos) << set;
}

// In GNU form: help on every command or on one, each line within 80 columns; the version with
// its copyright and licence.
TEST(Cli, HelpAndVersion) {
  // Help is given whether it is asked for by an option, by the word help or by /?, and a command
  // beside it picks that command's own. It wins over arguments that would otherwise fall short:
  // "patch x.nes -h" has neither times nor an existing ROM and still exits 0.
  const struct {
    std::vector<std::string> arguments;
    const char* starts;
  } helps[] = {
      {{"--help"}, "Usage: vellmark-cli show ROM"},
      {{"-h"}, "Usage: vellmark-cli show ROM"},
      {{"-?"}, "Usage: vellmark-cli show ROM"},
      {{"/?"}, "Usage: vellmark-cli show ROM"},
      {{"set", "/?"}, "Usage: vellmark-cli set ROM"},
      {{"help"}, "Usage: vellmark-cli show ROM"},
      {{"set", "--help"}, "Usage: vellmark-cli set ROM"},
      {{"help", "set"}, "Usage: vellmark-cli set ROM"},
      {{"patch", "x.nes", "-h"}, "Usage: vellmark-cli patch ROM"},
      {{"help", "show"}, "Usage: vellmark-cli show ROM"},
      {{"help", "help"}, "Usage: vellmark-cli help [COMMAND]\n\n"},
      {{"help", "--help"}, "Usage: vellmark-cli help [COMMAND]\n\n"},
      {{"help", "-h"}, "Usage: vellmark-cli help [COMMAND]\n\n"},
  };
  for (const auto& h : helps) {
    SCOPED_TRACE(h.arguments.front() + (h.arguments.size() > 1 ? " " + h.arguments.at(1) : ""));
    const auto help = cli(h.arguments);
    EXPECT_EQ(help.status, 0);
    // With 0 as its last argument, rfind looks for a match at the very start and nowhere else, so
    // this asks whether the text begins so.
    EXPECT_EQ(help.out.rfind(h.starts, 0), 0u) << help.out;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;
  }
  const auto all = cli({"--help"}).out;
  // The line end and the two spaces tie the option to the start of its own line in the list; a
  // mention inside a sentence would not match.
  EXPECT_NE(all.find("\n  -V, --version"), std::string::npos);
  EXPECT_NE(all.find("\n  -h, --help"), std::string::npos);
  const std::string homePage = "Home page: <https://";
  // The text ends in a line end, so the search for the one before it starts two characters from
  // the end, and the last line begins one further on. In "a\nb\n", four characters long, it finds
  // index 1, and the last line starts at 2.
  EXPECT_EQ(all.rfind(homePage), all.rfind('\n', all.size() - 2) + 1) << "the last line";
  // Asking for help on a command that does not exist is bad usage, not a reason to print the
  // general help with status 0.
  EXPECT_EQ(cli({"help", "sett"}).status, 2);
  for (const char* asked : {"--version", "-V"}) {
    const auto version = cli({asked});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind(std::string("vellmark-cli (Vellmark) ") +
                                    testing_support::kVersion + "\nCopyright (C) ",
                                0),
              0u)
        << version.out;
    EXPECT_NE(version.out.find("\nLicense MIT"), std::string::npos) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 3);
  }
}

TEST(Cli, OptionsTakeEachOfTheirForms) {
  TempFolder folder;
  const Bytes original = withTable(romOfLayout(7), kU, {1, 2, 3, 4, 5, 6});
  const auto dashed = folder.write("-rom.nes", original);  // a name that looks like an option
  // Level 1 goes from 1 to 9 and the rest stay, so each way of writing the options must give this
  // one record of one byte at 0x233E.
  const Bytes patch{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x3E, 0x00, 0x01, 9, 'E', 'O', 'F'};
  // The patch rows put the output before or after the ROM, joined by "=" or as the next argument,
  // and "--" before the ROM or between it and the times. A row without an output is a show,
  // checked by what it prints.
  const struct {
    std::vector<std::string> arguments;
    const char* output;  // the patch written, where one is
  } cases[] = {
      {{"patch", "--output=" + folder.file("a.ips"), "--region", "U", "--", dashed, "9", "2", "3",
        "4", "5", "6"},
       "a.ips"},
      {{"patch", dashed, "--output", folder.file("b.ips"), "--region", "u", "--", "9", "2", "3",
        "4", "5", "6"},
       "b.ips"},
      {{"patch", "-o", folder.file("c.ips"), "--region=U", "--", dashed, "9", "2", "3", "4", "5",
        "6"},
       "c.ips"},
      {{"show", "--values", "--region", "U", "--", dashed}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    if (c.output)
      EXPECT_EQ(readAll(folder.file(c.output)), patch);
    else
      EXPECT_EQ(result.out, "1 2 3 4 5 6\n");
  }
  EXPECT_EQ(readAll(dashed), original);
}

// A time is judged by its value, not by its number of digits, and is read as decimal: 00000000060
// is 60, where an octal reading would give 48. No region is given, so the test also needs a ROM
// whose release the program can tell, here one with the U table.
TEST(Cli, TimesTakeLeadingZerosAlike) {
  TempFolder folder;
  const Bytes original = romOfLayout(13);
  const auto rom = folder.write("rom.nes", original);
  const auto set = cli({"set", rom, "0005", "005", "0000", "0255", "00000000060", "07"});
  ASSERT_EQ(set.status, 0) << set.err;
  EXPECT_EQ(readAll(rom), withTable(original, kU, {5, 5, 0, 255, 60, 7}));
}

TEST(Cli, ShowValuesPrintsWhatSetTakes) {
  TempFolder folder;
  // The two ROMs differ outside their tables as well, so the last check shows that the times alone
  // went over and the rest of the second file stayed.
  const auto from =
      folder.write("from.nes", withTable(romOfLayout(2), kE, {60, 55, 70, 80, 90, 255}));
  const Bytes other = testing_support::romOfNoKnownDump(4);
  const auto to = folder.write("to.nes", other);
  const auto shown = cli({"show", "--values", from, "--region", "E"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "60 55 70 80 90 255\n");
  // Splitting the line at its spaces does what a shell does with the output of show --values. The
  // "--" before the times makes them plain words, whatever they look like.
  std::vector<std::string> copy{"set", to, "--region", "E", "--"};
  std::istringstream words(shown.out);
  for (std::string word; words >> word;) copy.push_back(word);
  ASSERT_EQ(cli(copy).status, 0);
  EXPECT_EQ(readAll(to), withTable(other, kE, {60, 55, 70, 80, 90, 255}));
}

// Makes a patch, lets set write the same times into the same ROM, and expects the patch applied to
// the original to give set's file. The patch must come first, as set changes the ROM it would be
// made from.
TEST(Cli, PatchGivesTheFileThatSetGives) {
  const Bytes table{10, 20, 30, 40, 50, 60};
  // The U table covers bytes 9022 to 9027. The sizes end well before it, right where it starts,
  // after two of its times, one byte short of its end, exactly at its end and far beyond it, so
  // both shortened and whole tables are met.
  for (std::size_t size : {0u, 100u, 9022u, 9024u, 9027u, 9028u, 16384u}) {
    SCOPED_TRACE(size);
    // A new folder for each size: in a shared one edit.ips would already exist from the size
    // before, and patch refuses to replace it without --force.
    TempFolder folder;
    const Bytes original = randomBytes(size, 9);
    const auto rom = folder.write("rom.nes", original);
    const auto patchFile = folder.file("edit.ips");
    ASSERT_EQ(cli({"patch", rom, "--any-file", "--region", "U", "10", "20", "30", "40", "50", "60",
                   "-o", patchFile})
                  .status,
              0);
    EXPECT_EQ(readAll(rom), original);
    const auto set =
        cli({"set", rom, "--any-file", "--region", "U", "10", "20", "30", "40", "50", "60"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(applyIps(original, readAll(patchFile)), readAll(rom));
  }
}

// Standard output or standard error may be a file of the command, by the shell's redirection
// (`>>`, `1<>`, `2<>`): nothing printed goes into it. Standard output there refuses the command
// with exit status 2 before anything is done; standard error there leaves the exit status alone
// to tell, and the command runs.
TEST(Cli, NothingIsEverPrintedIntoAFileOfTheCommand) {
  using testing_support::Redirected;
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(12));
  const auto other = folder.write("other.nes", romOfLayout(13));
  // Its times tell no release: set refuses it, and show says so on standard error.
  const auto unknown =
      folder.write("unknown.nes", withTable(romOfLayout(14), kU, {1, 2, 3, 4, 5, 6}));
  // After the one good ROM come 120 names that do not exist, so the run has much to complain of
  // while standard error is the ROM. It must still report the good ROM on standard output and end
  // in status 1.
  std::vector<std::string> manyMissing{"info", rom};
  for (int i = 0; i < 120; ++i) manyMissing.push_back(folder.file("missing-" + std::to_string(i)));
  // Puts six times after the command and the ROM: "patch rom -o -" becomes "patch rom 1 2 3 4 5 6
  // -o -". The list must hold at least those two words, or the place of insertion would lie beyond
  // its end. It is taken by value, so the caller's list is not changed.
  const auto withTimes = [](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin() + 2, {"1", "2", "3", "4", "5", "6"});
    return arguments;
  };
  const std::string intoRom = "standard output is the ROM itself; redirect it elsewhere";
  const std::string intoReport =
      "standard output is " + rom + ", a file to report; redirect it elsewhere";
  const struct {
    std::vector<std::string> arguments;
    std::string into;  // the file the stream is
    Redirected stream;
    int status;
    std::string err;  // of a refusal for standard output
    // What standard output must begin with, looked at just in the rows where standard error is the
    // redirected stream.
    std::string outStart = {};
  } cases[] = {
      {{"show", rom}, rom, Redirected::Output, 2, intoRom},
      {{"show", rom, "--values"}, rom, Redirected::Output, 2, intoRom},
      {{"info", rom}, rom, Redirected::Output, 2, intoReport},
      {{"info", "--json", rom}, rom, Redirected::Output, 2, intoReport},
      {{"info", other, rom}, rom, Redirected::Output, 2, intoReport},
      {withTimes({"patch", rom, "-o", "-"}), rom, Redirected::Output, 2, intoRom},
      {withTimes({"set", rom}), rom, Redirected::Output, 2, intoRom},
      {withTimes({"set", unknown}), unknown, Redirected::Error, 2, ""},
      {{"set", rom, "1", "2", "3"}, rom, Redirected::Error, 2, ""},
      {{"set", rom, "--region=U", "1", "2", "3"}, rom, Redirected::Error, 2, ""},
      {manyMissing, rom, Redirected::Error, 1, "", "==> " + rom + " <==\n"},
      {{"show", unknown}, unknown, Redirected::Error, 0, "", "Level 1: 1\n"},
  };
  for (const auto& c : cases) {
    // Each row runs twice, since a stream that appends and one that writes from the file's start
    // would damage different parts of the file.
    for (const bool append : {true, false}) {
      SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1] +
                   (append ? ", appended" : ", from its start") +
                   (c.stream == Redirected::Output ? " to standard output" : " to standard error"));
      // Read again before each run, so a difference found afterwards belongs to that run and not
      // to an earlier one.
      const Bytes before = readAll(c.into);
      const auto result = testing_support::runProgramWritingInto(VELLMARK_CLI, c.arguments, c.into,
                                                                 append, c.stream);
      EXPECT_EQ(result.status, c.status);
      // This run does not go through cli, which turns the system's line ends into "\n", so the
      // text is converted here before it is compared.
      if (c.stream == Redirected::Output)
        EXPECT_EQ(cli_program::asText(result.err), "vellmark-cli: " + c.err + "\n");
      else
        EXPECT_TRUE(cli_program::asText(result.out).starts_with(c.outStart)) << result.out;
      // This also covers the set rows: refused for their stream or their arguments, they must not
      // have written their times either.
      EXPECT_EQ(readAll(c.into), before);
    }
  }
}

// A folder is no ROM, for any command and with --any-file: one line, exit 2, nothing in it.
TEST(Cli, AFolderIsNoRom) {
  TempFolder folder;
  const auto rom = folder.file("folder.nes");
  std::filesystem::create_directory(rom);
  const std::string refusal =
      "vellmark-cli: " + rom + " is not a file; give a file name for the ROM\n";
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"show", rom}, refusal},
      {{"show", rom, "--values"}, refusal},
      {{"set", rom, "1", "2", "3", "4", "5", "6"}, refusal},
      {{"set", rom, "--any-file", "1", "2", "3", "4", "5", "6"}, refusal},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o", folder.file("edit.ips")}, refusal},
      {{"patch", rom, "--any-file", "1", "2", "3", "4", "5", "6", "-o", "-"}, refusal},
      {{"info", rom}, "vellmark-cli: " + rom + " is not a file; give a ROM file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    // For the row with "-o -" this means that not one byte of a patch was printed before the
    // refusal.
    EXPECT_EQ(result.out, "");
  }
  EXPECT_TRUE(std::filesystem::is_empty(rom));
  EXPECT_FALSE(std::filesystem::exists(folder.file("edit.ips")));
}

// The patch's name made beside the ROM is not the user's: where the system could not take it,
// the user is asked for one, and nothing is written.
TEST(Cli, APatchNameBesideTheRomTooLongForTheSystemAsksForOne) {
  TempFolder folder;
  const std::string name(253, 'r');  // and ".bps": 257 characters, where a name takes 255
  const Bytes original = romOfLayout(2);
  const auto rom = folder.write(name, original);
  const auto result = cli({"patch", rom, "9", "9", "9", "9", "9", "9"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err,
            "vellmark-cli: the patch's name beside the ROM would be too long; give the patch's "
            "name with -o\n");
  // With a name given, the same ROM and times make a patch, so the long name stops nothing but the
  // name derived from it.
  const auto named = cli({"patch", rom, "9", "9", "9", "9", "9", "9", "-o", folder.file("r.bps")});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(readAll(rom), original);
  // Counts the entries of the folder: the ROM and r.bps. A third would be something the refused
  // run had left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);
}

// A folder, and what each system has that is no file either, is no file to put a patch in, with
// or without --force, and nothing goes into it.
TEST(Cli, PatchRefusesAnOutputThatIsNotAFile) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(1));
  const auto subfolder = folder.file("sub");
  std::filesystem::create_directory(subfolder);
  auto outputs = cli_program::systemsNotAFiles(folder);
  // The subfolder joins the system's own cases with a check that it stays empty. The lambda holds
  // a reference to the path, which is fine as both it and the list live until the test ends.
  outputs.push_back({subfolder, [&] { EXPECT_TRUE(std::filesystem::is_empty(subfolder)); }});
  for (const auto& output : outputs) {
    // Tried without --force and then with it: the message and status have to be the same, so
    // --force does not change what counts as a file.
    for (const bool force : {false, true}) {
      SCOPED_TRACE(output.name + (force ? " --force" : ""));
      std::vector<std::string> arguments{"patch", rom, "9", "9",  "9",
                                         "9",     "9", "9", "-o", output.name};
      if (force) arguments.push_back("--force");
      const auto result = cli(arguments);
      EXPECT_EQ(result.status, 2);
      // An entry may carry a second form of its name for when the message shows it otherwise than
      // it was given; where that is empty, the name as given is expected.
      EXPECT_EQ(result.err, "vellmark-cli: " + (output.shown.empty() ? output.name : output.shown) +
                                " is not a file; give a file name for the patch\n");
    }
    // Checked after both runs, so one check covers the output with and without --force.
    output.leftAlone();
  }
}

}  // namespace
