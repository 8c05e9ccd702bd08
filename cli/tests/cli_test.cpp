#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::runProgram;
using testing_support::TempFolder;

constexpr std::size_t kU = 9022, kE = 8993;

testing_support::ProgramResult cli(const std::vector<std::string>& arguments) {
  return runProgram(VELLMARK_CLI, arguments);
}

Bytes withTable(Bytes bytes, std::size_t offset, const Bytes& table) {
  std::copy(table.begin(), table.end(), bytes.begin() + static_cast<long>(offset));
  return bytes;
}

TEST(Cli, SetThenShowRoundTripsAtBothOffsets) {
  TempFolder folder;
  for (const auto& [region, offset] : {std::pair{"U", kU}, std::pair{"E", kE}}) {
    SCOPED_TRACE(region);
    const Bytes original = randomBytes(16 * 1024, 21);
    const auto rom = folder.write("rom.nes", original);
    const auto set = cli({"set", rom, "--region", region, "60", "0", "255", "95", "7", "100"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out + set.err, "");
    EXPECT_EQ(readAll(rom), withTable(original, offset, {60, 0, 255, 95, 7, 100}));
    const auto show = cli({"show", rom, std::string("--region=") + region});
    EXPECT_EQ(show.status, 0);
    EXPECT_EQ(show.out,
              "Level 1: 60\nLevel 2: 0\nLevel 3: 255\nLevel 4: 95\nLevel 5: 7\nLevel 6: 100\n");
  }
}

TEST(Cli, RegionDefaultsToU) {
  TempFolder folder;
  const Bytes original = withTable(Bytes(16 * 1024), kU, {1, 2, 3, 4, 5, 6});
  const auto rom = folder.write("rom.nes", original);
  EXPECT_EQ(cli({"show", rom}).out,
            "Level 1: 1\nLevel 2: 2\nLevel 3: 3\nLevel 4: 4\nLevel 5: 5\nLevel 6: 6\n");
  ASSERT_EQ(cli({"set", rom, "9", "9", "9", "9", "9", "9"}).status, 0);
  EXPECT_EQ(readAll(rom), withTable(original, kU, {9, 9, 9, 9, 9, 9}));
}

TEST(Cli, SetOnAShortFileLengthensItAsSaveRomDoes) {
  TempFolder folder;
  const auto rom = folder.write("empty.nes", {});
  ASSERT_EQ(cli({"set", rom, "--region", "E", "1", "2", "3", "4", "5", "6"}).status, 0);
  const Bytes saved = readAll(rom);
  ASSERT_EQ(saved.size(), 8999u);
  EXPECT_EQ(Bytes(saved.end() - 6, saved.end()), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(Cli, PatchTurnsTheCurrentTableIntoTheGivenOne) {
  TempFolder folder;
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
    const Bytes original = withTable(randomBytes(16 * 1024, 5), c.offset, {60, 60, 60, 60, 60, 60});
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
  const auto rom = folder.write("rom.nes", withTable(Bytes(16 * 1024), kU, {1, 2, 3, 4, 5, 6}));
  const auto patchFile = folder.file("same.ips");
  ASSERT_EQ(cli({"patch", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile}).status, 0);
  EXPECT_EQ(readAll(patchFile), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));

  const auto refused = cli({"patch", rom, "9", "2", "3", "4", "5", "6", "-o", patchFile});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(readAll(patchFile), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));

  ASSERT_EQ(cli({"patch", rom, "9", "2", "3", "4", "5", "6", "-o", patchFile, "--force"}).status,
            0);
  EXPECT_EQ(readAll(patchFile).size(), 5u + 6u + 3u);
}

TEST(Cli, BadUsageIsRefusedBeforeAnyFileIsOpened) {
  TempFolder folder;
  const Bytes original = randomBytes(16 * 1024, 8);
  const auto rom = folder.write("rom.nes", original);
  const auto missing = folder.file("missing.nes");
  const auto patchFile = folder.file("out.ips");
  const struct {
    std::vector<std::string> arguments;
    const char* named;  // what the message must name
  } cases[] = {
      {{}, "no command"},
      {{"frobnicate", rom}, "'frobnicate'"},
      {{"show"}, "no ROM file"},
      {{"show", rom, "extra"}, "only the ROM file"},
      {{"show", rom, "--region", "J"}, "'J'"},
      {{"show", rom, "--region"}, "--region needs a value"},
      {{"show", rom, "--fast"}, "'--fast'"},
      {{"set", missing, "1", "2", "3", "4", "5"}, "exactly six times"},
      {{"set", missing, "1", "2", "3", "4", "5", "6", "7"}, "exactly six times"},
      {{"set", missing, "1", "2", "3", "4", "5", "256"}, "'256'"},
      {{"set", missing, "1", "2", "3", "4", "5", "1000"}, "'1000'"},
      {{"set", missing, "abc", "2", "3", "4", "5", "6"}, "'abc'"},
      {{"set", missing, "1", "2.5", "3", "4", "5", "6"}, "'2.5'"},
      {{"set", missing, "1", "2", "+3", "4", "5", "6"}, "'+3'"},
      {{"set", missing, "1", "2", "3", "", "5", "6"}, "''"},
      {{"set", missing, "1", "2", "3", "4", "-5", "6"}, "'-5'"},
      {{"set", rom, "1", "2", "3", "4", "5", "x6"}, "'x6'"},
      {{"set", rom, "1", "2", "3", "4", "5", "6", "-o", patchFile}, "'-o'"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6"}, "-o PATCH.ips"},
      {{"patch", rom, "1", "2", "3", "4", "5", "6", "-o"}, "-o needs a value"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& argument : c.arguments) line += "[" + argument + "] ";
    SCOPED_TRACE(line);
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(c.named), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(readAll(rom), original);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(patchFile));
}

TEST(Cli, FileFailuresSayWhatTheWindowSays) {
  TempFolder folder;
  const auto missing = folder.file("missing.nes");
  const auto shortRom = folder.write("short.nes", Bytes(9025, 1));
  const auto patchFile = folder.file("out.ips");
  const struct {
    std::vector<std::string> arguments;
    const char* err;
  } cases[] = {
      {{"show", missing}, "File not found.\n"},
      {{"set", folder.file("no/rom.nes"), "1", "2", "3", "4", "5", "6"}, "Invalid filename.\n"},
      {{"show", shortRom}, "Read beyond end of file.\n"},
      {{"patch", shortRom, "1", "2", "3", "4", "5", "6", "-o", patchFile},
       "Read beyond end of file.\n"},
      {{"set", "/dev/full", "1", "2", "3", "4", "5", "6"}, "Disk full.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(std::filesystem::exists(patchFile));
  EXPECT_EQ(readAll(shortRom), Bytes(9025, 1));
}

TEST(Cli, PatchNeverReplacesTheRomItself) {
  TempFolder folder;
  const Bytes original = randomBytes(16 * 1024, 3);
  const auto rom = folder.write("rom.nes", original);
  const auto result = cli({"patch", rom, "1", "2", "3", "4", "5", "6", "-o", rom, "--force"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(readAll(rom), original);
}

TEST(Cli, HelpAndVersion) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"set", "--help"}}) {
    const auto help = cli(arguments);
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: vellmark-cli show ROM", 0), 0u);
  }
  const auto version = cli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vellmark-cli 1.00\n");
}

}  // namespace
