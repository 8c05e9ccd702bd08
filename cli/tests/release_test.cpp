// Which release's table vellmark-cli reads and writes: the clean dump's whatever its header,
// trainer or trailing bytes, a --region against it refused, and an edited ROM's release told by
// its times. The same cases on every system.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli/tests/cli_program.h"
#include "cli/tests/release_letters.h"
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
using testing_support::kSteppedTimes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;
using testing_support::withTable;
using testing_support::withTrainer;

struct Release {
  std::string letter;
  std::uint32_t crc32;
  std::string dump, label;
  std::size_t table;  // in a headered file
};
const Release kU{"U", testing_support::kCleanCrc32U, "Marble Madness (USA)", "Marble Madness (U)",
                 testing_support::kTableOffsetU};
const Release kE{"E", testing_support::kCleanCrc32E, "Marble Madness (Europe)",
                 "Marble Madness (E)", testing_support::kTableOffsetE};

// How a dump lies in its file, and what is said of it.
struct Layout {
  const char* what;
  std::function<Bytes(const Bytes& program)> file;
  std::size_t programAt;
  bool headerless;        // show says the table lies 16 bytes earlier
  std::string disagrees;  // how its header misdescribes the game's cartridge; "" where it does not
  bool hashesWithout;     // info gives the ROM's hashes without the rest
};

const std::array<std::uint8_t, 9> kNes2{0x08};

const Layout kLayouts[] = {
    {"headered", [](const Bytes& p) { return joined(inesHeader(), p); }, 16, false, "", true},
    {"headerless", [](const Bytes& p) { return p; }, 0, true, "", false},
    {"behind a trainer",
     [](const Bytes& p) {
       return joined(withTrainer(inesHeader()), joined(randomBytes(512, 40), p));
     },
     16 + 512, false, "", true},
    {"overdumped",
     [](const Bytes& p) { return joined(joined(inesHeader(), p), randomBytes(999, 41)); }, 16,
     false, "", true},
    {"headerless and overdumped", [](const Bytes& p) { return joined(p, randomBytes(64, 42)); }, 0,
     true, "", true},
    {"behind a mapper-1 header", [](const Bytes& p) { return joined(inesHeader(1), p); }, 16, false,
     "mapper 1, not 7", true},
    {"behind a trainer and a mapper-1 header",
     [](const Bytes& p) {
       return joined(withTrainer(inesHeader(1)), joined(randomBytes(512, 43), p));
     },
     16 + 512, false, "mapper 1, not 7", true},
    {"behind a trainer flag and no trainer",
     [](const Bytes& p) { return joined(withTrainer(inesHeader()), p); }, 16, false,
     "a trainer flagged, and none in the file", true},
    {"behind a NES 2.0 header",
     [](const Bytes& p) { return joined(inesHeader(7, 8, 0, kNes2), p); }, 16, false, "", true},
    {"behind a header sizing more program ROM than the file holds",
     [](const Bytes& p) { return joined(inesHeader(7, 16), p); }, 16, false,
     "262144 bytes of program ROM, not 131072", true},
};

std::string valuesAt(const Bytes& file, std::size_t at) {
  std::string text;
  for (std::size_t level = 0; level < 6; ++level) {
    if (level > 0) text += ' ';
    text += std::to_string(file.at(at + level));
  }
  return text + "\n";
}

std::string hex(std::uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

const std::vector<std::string> kTimes{"60", "55", "70", "80", "90", "95"};
const std::vector<std::string> kOtherTimes{"5", "10", "15", "20", "25", "30"};

// Each clean dump in each layout: show, set, patch and info use its own table without --region
// and with its own; the other release's is refused, and taken with --any-file.
TEST(RomRelease, TheCleanDumpsTableIsUsedAndAnotherRegionRefused) {
  unsigned seed = 50;
  for (const Layout& layout : kLayouts) {
    for (const auto& [own, other] : {std::pair{kU, kE}, std::pair{kE, kU}}) {
      SCOPED_TRACE(std::string(layout.what) + ", " + own.dump);
      TempFolder folder;
      const Bytes original = layout.file(testing_support::programWithCrc32(own.crc32, ++seed));
      const auto rom = folder.write("rom.nes", original);
      const std::size_t ownAt = layout.programAt + own.table - 16;
      const std::size_t otherAt = layout.programAt + other.table - 16;
      const std::string disagreement =
          layout.disagrees.empty()
              ? ""
              : ", behind a header that does not describe it (" + layout.disagrees + ")";
      const std::string headerNote =
          layout.disagrees.empty() ? ""
                                   : "vellmark-cli: " + rom + ": a clean dump of " + own.dump +
                                         disagreement + "; the dump's table is used\n";
      const std::string showNote =
          layout.headerless
              ? "vellmark-cli: " + rom + ": a headerless ROM: its table lies 16 bytes earlier\n"
              : headerNote;

      for (const auto& region : {std::vector<std::string>{}, {"--region", own.letter}}) {
        const auto shown = cli(with({"show", rom, "--values"}, region));
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out, valuesAt(original, ownAt));
        EXPECT_EQ(shown.err, showNote);
      }
      const auto info = fields(cli({"info", rom}).out);
      EXPECT_EQ(info.at("release"), own.label + ", the clean dump named " + own.dump +
                                        " in the databases" + disagreement);
      EXPECT_EQ(info.at("time table"), own.label + ", bytes " + std::to_string(ownAt) + " to " +
                                           std::to_string(ownAt + 5));
      EXPECT_EQ(info.at(layout.hashesWithout ? "CRC-32 without header" : "CRC-32"), hex(own.crc32));

      const std::string refusal = "vellmark-cli: " + rom + ": the ROM is " + own.dump +
                                  ", not of --region " + other.letter +
                                  "; leave --region out, or give --any-file to use the " +
                                  other.letter + " table anyway\n";
      const auto patchFile = folder.file("edit.bps");
      for (const auto& refused :
           {with({"show", rom, "--region", other.letter}, {}),
            with({"set", rom, "--region", other.letter}, kTimes),
            with({"patch", rom, "--region", other.letter, "-o", patchFile}, kTimes)}) {
        SCOPED_TRACE(refused.front());
        const auto result = cli(refused);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, refusal);
        EXPECT_EQ(result.out, "");
      }
      EXPECT_EQ(readAll(rom), original);
      EXPECT_FALSE(std::filesystem::exists(patchFile));
      EXPECT_EQ(cli({"show", rom, "--region", other.letter, "--any-file", "--values"}).out,
                valuesAt(original, otherAt));
      const auto forced = folder.write("forced.nes", original);
      EXPECT_EQ(cli(with({"set", forced, "--region", other.letter, "--any-file"}, kTimes)).status,
                0);
      EXPECT_EQ(readAll(forced), withTable(original, otherAt, kSteppedTimes));

      const Bytes edited = withTable(original, ownAt, kSteppedTimes);
      const auto patched = cli(with({"patch", rom, "-o", patchFile}, kTimes));
      EXPECT_EQ(patched.status, 0) << patched.err;
      EXPECT_EQ(patched.err, headerNote);
      EXPECT_EQ(testing_support::applyBps(original, readAll(patchFile)).target, edited);
      const auto set = cli(with({"set", rom}, kTimes));
      EXPECT_EQ(set.status, 0) << set.err;
      EXPECT_EQ(set.err, headerNote);
      EXPECT_EQ(readAll(rom), edited);
      // No longer the clean dump, it is written only where --region says, though its times
      // suggest its own table.
      const auto again = cli(with({"set", rom}, kOtherTimes));
      EXPECT_EQ(again.status, 2);
      EXPECT_EQ(again.err, "vellmark-cli: " + rom + ": not a known dump; its times look like (" +
                               own.letter + ")'s table at " + std::to_string(ownAt) +
                               "; give --region " + own.letter + " to write there\n");
      EXPECT_EQ(readAll(rom), edited);
      EXPECT_EQ(cli(with({"set", rom, "--region", own.letter}, kOtherTimes)).status, 0);
      EXPECT_EQ(readAll(rom), withTable(original, ownAt, {5, 10, 15, 20, 25, 30}));
    }
  }
}

// A clean dump behind a trainer flag that is wrong either way is found where it lies, and its
// table read and written there, not a trainer's size away.
TEST(RomRelease, ACleanDumpBehindAWrongTrainerFlagIsFound) {
  const struct {
    const char* what;
    std::function<Bytes(const Bytes& program)> file;
    std::size_t programAt;
    std::string disagrees;
  } cases[] = {
      {"a flag, no trainer, and bytes after the ROM",
       [](const Bytes& p) {
         return joined(joined(withTrainer(inesHeader()), p), randomBytes(600, 80));
       },
       16, "a trainer flagged, and none in the file"},
      {"a trainer and no flag",
       [](const Bytes& p) { return joined(inesHeader(), joined(randomBytes(512, 81), p)); },
       16 + 512, "a trainer it does not flag"},
  };
  unsigned seed = 82;
  for (const auto& c : cases) {
    for (const Release& own : {kU, kE}) {
      SCOPED_TRACE(std::string(c.what) + ", " + own.dump);
      TempFolder folder;
      const Bytes original = c.file(testing_support::programWithCrc32(own.crc32, ++seed));
      const auto rom = folder.write("rom.nes", original);
      const std::size_t at = c.programAt + own.table - 16;
      EXPECT_EQ(fields(cli({"info", rom}).out).at("release"),
                own.label + ", the clean dump named " + own.dump +
                    " in the databases, behind a header that does not describe it (" + c.disagrees +
                    ")");
      const auto shown = cli({"show", rom, "--region", own.letter, "--values"});
      EXPECT_EQ(shown.out, valuesAt(original, at));
      const auto set = cli(with({"set", rom, "--region", own.letter}, kTimes));
      EXPECT_EQ(set.status, 0) << set.err;
      EXPECT_EQ(readAll(rom), withTable(original, at, kSteppedTimes));
    }
  }
}

// Each layout is read from the file's structure before and after every edit the command line
// makes: with --region, show and patch read and set writes the release's table at one place in a
// clean dump, after one set, and after times of 0, 100 and 255, which no step could leave.
TEST(RomRelease, EveryEditLeavesTheTablesWhereTheyWere) {
  const std::vector<std::string> edits[] = {kTimes,
                                            {"0", "0", "0", "0", "0", "0"},
                                            {"100", "100", "100", "100", "100", "100"},
                                            {"255", "255", "255", "255", "255", "255"}};
  unsigned seed = 70;
  for (const Layout& layout : kLayouts) {
    for (const auto& [own, other] : {std::pair{kU, kE}, std::pair{kE, kU}}) {
      SCOPED_TRACE(std::string(layout.what) + ", " + own.dump);
      TempFolder folder;
      Bytes expected = layout.file(testing_support::programWithCrc32(own.crc32, ++seed));
      const auto rom = folder.write("rom.nes", expected);
      const auto patchFile = folder.file("edit.bps");
      const std::size_t ownAt = layout.programAt + own.table - 16;
      const std::size_t otherAt = layout.programAt + other.table - 16;
      std::string state = "clean";
      for (const auto& times : edits) {
        SCOPED_TRACE(state);
        const auto shown = cli({"show", rom, "--region", own.letter, "--values"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(shown.out, valuesAt(expected, ownAt));
        EXPECT_EQ(cli({"show", rom, "--region", other.letter, "--any-file", "--values"}).out,
                  valuesAt(expected, otherAt));
        Bytes table;
        for (const auto& time : times) table.push_back(static_cast<std::uint8_t>(std::stoi(time)));
        const auto patched =
            cli(with({"patch", rom, "--region", own.letter, "-o", patchFile, "--force"}, times));
        EXPECT_EQ(patched.status, 0) << patched.err;
        if (patched.status == 0) {
          EXPECT_EQ(testing_support::applyBps(expected, readAll(patchFile)).target,
                    withTable(expected, ownAt, table));
        }
        const auto set = cli(with({"set", rom, "--region", own.letter}, times));
        EXPECT_EQ(set.status, 0) << set.err;
        expected = withTable(expected, ownAt, table);
        EXPECT_EQ(readAll(rom), expected);
        state = "after a set of " + times.front() + "...";
      }
      EXPECT_EQ(cli({"show", rom, "--region", own.letter, "--values"}).out,
                valuesAt(expected, ownAt));
    }
  }
}

// A Europe dump whose bytes at the (U) table happen to be stepped times: once one of its own
// times is off the steps, its times point at the wrong table, and nothing is written there.
TEST(RomRelease, AGuessedTableIsNeverWritten) {
  unsigned seed = 90;
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    TempFolder folder;
    Bytes program = withTable(randomBytes(128 * 1024, ++seed), kU.table - 16, kSteppedTimes);
    const auto rom = folder.write(
        "rom.nes", layout.file(testing_support::withCrc32(std::move(program), kE.crc32)));
    const std::size_t atU = layout.programAt + kU.table - 16;
    const std::size_t atE = layout.programAt + kE.table - 16;
    ASSERT_EQ(cli({"set", rom, "100", "55", "70", "80", "90", "95"}).status, 0);
    const Bytes edited = readAll(rom);
    EXPECT_EQ(valuesAt(edited, atE), "100 55 70 80 90 95\n");
    const std::string refusal = "vellmark-cli: " + rom +
                                ": not a known dump; its times look like (U)'s table at " +
                                std::to_string(atU) + "; give --region U to write there\n";
    const auto patchFile = folder.file("edit.ips");
    for (const auto& refused :
         {with({"set", rom}, kOtherTimes), with({"patch", rom, "-o", patchFile}, kOtherTimes)}) {
      SCOPED_TRACE(refused.front());
      const auto result = cli(refused);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err, refusal);
    }
    EXPECT_EQ(readAll(rom), edited);
    EXPECT_FALSE(std::filesystem::exists(patchFile));
  }
}

// A ROM that is no known dump is written only at the table --region names. Its times suggest the
// release whose table alone holds times the window could have left, each a multiple of 5 from 5
// to 95: show reads that table and says it is a suggestion, set and patch name it and refuse.
// Where neither table holds such times, or both, show reads the U table, saying so.
TEST(RomRelease, AnEditedRomsTimesOnlySuggestItsRelease) {
  const Bytes stepped{5, 95, 50, 55, 10, 90}, offStep{60, 55, 70, 80, 90, 96},
      zero{0, 55, 70, 80, 90, 95}, over{60, 55, 70, 80, 90, 100};
  const struct {
    const char* what;
    Bytes u, e;              // the times at each table
    const Release* release;  // the one they tell; none when they tell nothing
  } cases[] = {
      {"U's alone", stepped, offStep, &kU},
      {"E's alone", zero, stepped, &kE},
      {"E's alone, U's past 95", over, stepped, &kE},
      {"both", stepped, stepped, nullptr},
      {"neither", offStep, over, nullptr},
  };
  const struct {
    const char* what;
    Bytes header;
    std::size_t programAt;
  } layouts[] = {
      {"headered", inesHeader(), 16},
      {"headerless", {}, 0},
      {"behind a trainer", joined(withTrainer(inesHeader()), randomBytes(512, 60)), 16 + 512},
  };
  for (const auto& layout : layouts) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(layout.what) + ", " + c.what);
      TempFolder folder;
      const std::size_t atU = layout.programAt + kU.table - 16,
                        atE = layout.programAt + kE.table - 16;
      const Bytes original = withTable(
          withTable(joined(layout.header, randomBytes(128 * 1024, 61)), atU, c.u), atE, c.e);
      const auto rom = folder.write("rom.nes", original);
      const auto patchFile = folder.file("edit.ips");
      const auto shown = cli({"show", rom, "--values"});
      const auto patched = cli(with({"patch", rom, "-o", patchFile}, kTimes));
      const auto set = cli(with({"set", rom}, kTimes));
      EXPECT_EQ(shown.status, 0) << shown.err;
      const std::string headerless =
          layout.programAt == 0
              ? "vellmark-cli: " + rom + ": a headerless ROM: its table lies 16 bytes earlier\n"
              : "";
      if (c.release) {
        // A suggestion, shown and never written.
        const std::size_t at = c.release == &kU ? atU : atE;
        const std::string table = "(" + c.release->letter + ")'s table at " + std::to_string(at);
        EXPECT_EQ(shown.out, valuesAt(original, at));
        EXPECT_EQ(shown.err, headerless + "vellmark-cli: " + rom +
                                 ": not a known dump; its times look like " + table +
                                 ", shown here; give --region to choose\n");
        const std::string refusal = "vellmark-cli: " + rom +
                                    ": not a known dump; its times look like " + table +
                                    "; give --region " + c.release->letter + " to write there\n";
        for (const auto* refused : {&patched, &set}) {
          EXPECT_EQ(refused->status, 2);
          EXPECT_EQ(refused->err, refusal);
        }
        EXPECT_EQ(readAll(rom), original);
        EXPECT_FALSE(std::filesystem::exists(patchFile));
        EXPECT_EQ(fields(cli({"info", rom}).out).at("time table"),
                  c.release->label + ", bytes " + std::to_string(at) + " to " +
                      std::to_string(at + 5) + ", as its times suggest");
        continue;
      }
      EXPECT_EQ(shown.out, valuesAt(original, atU));
      EXPECT_EQ(shown.err, headerless + "vellmark-cli: " + rom +
                               ": not a known dump, and its times do not tell its release; the "
                               "times shown are the U table's; give --region to choose\n");
      const std::string refusal = "vellmark-cli: " + rom +
                                  ": not a known dump, and its times do not tell its release; "
                                  "give --region " +
                                  cli_program::releaseLetters() + "\n";
      for (const auto* refused : {&patched, &set}) {
        EXPECT_EQ(refused->status, 2);
        EXPECT_EQ(refused->err, refusal);
      }
      EXPECT_EQ(readAll(rom), original);
      EXPECT_FALSE(std::filesystem::exists(patchFile));
      // Told, the release is used whatever the times say.
      EXPECT_EQ(cli(with({"set", rom, "--region", "E"}, kTimes)).status, 0);
      EXPECT_EQ(readAll(rom), withTable(original, atE, kSteppedTimes));
    }
  }
}

}  // namespace
