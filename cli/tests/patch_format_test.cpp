// vellmark-cli's patches, run as a program: a BPS patch applied by a BPS reader of the tests' own
// gives exactly what set makes of the same ROM; the format is the one the name or --format says.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/tests/bps_patching.h"
#include "rom/patch_formats.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

namespace {

using cli_program::cli;
using testing_support::applyBps;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

const std::vector<std::string> kTimes{"60", "0", "255", "95", "100", "5"};
const std::string kNotClean =
    "not a known clean dump; the BPS patch applies to a copy of this very file only, and to no "
    "one else's ROM";

std::vector<std::string> patchArguments(const std::string& rom, const std::string& region,
                                        const std::vector<std::string>& times,
                                        std::vector<std::string> output) {
  std::vector<std::string> arguments{"patch", rom, "--region", region};
  arguments.insert(arguments.end(), times.begin(), times.end());
  arguments.insert(arguments.end(), output.begin(), output.end());
  return arguments;
}

// What the patch holds and what it refuses are the writer's, tested beside it; here, that the
// program gives it the ROM, the release's table and the times the command line names, leaves
// the ROM as it was and writes the patch where -o says.
TEST(PatchFormat, ABpsPatchGivesWhatSetGives) {
  TempFolder folder;
  for (const auto& c : testing_support::kBpsCases) {
    SCOPED_TRACE(c.what);
    const auto made = bps_patching::make(folder, c);
    ASSERT_EQ(made.patching.status, 0) << made.patching.err;
    // No ROM of these is a clean dump: said, as is a patch of the times the table holds.
    const std::string about = "vellmark-cli: " + made.romFile + ": ";
    const bool holdsTable = c.size >= testing_support::tableOffsetOf(c) + 6;
    EXPECT_EQ(made.patching.out + made.patching.err,
              (c.sameValues && holdsTable
                   ? about + "the ROM holds these times already; the patch changes nothing\n"
                   : "") +
                  about + kNotClean + "\n");
    EXPECT_EQ(readAll(made.romFile), made.rom);  // only read
    ASSERT_FALSE(made.set.empty());
    const auto applied = applyBps(made.rom, readAll(made.patchFile));
    ASSERT_TRUE(applied.target) << applied.refusal;
    EXPECT_EQ(*applied.target, made.set);
  }
}

// The name's extension chooses unless --format does; a name with neither is refused, since
// the patch would be of a format its name does not say; standard output takes IPS unless told.
TEST(PatchFormat, TheNameOrFormatChooses) {
  TempFolder folder;
  const Bytes original = testing_support::romOfLayout(3);
  const auto rom = folder.write("rom.nes", original);
  const struct {
    std::vector<std::string> output;
    const char* file;  // where the patch lands; none for standard output
    const char* marker;
  } cases[] = {
      {{"-o", folder.file("a.bps")}, "a.bps", "BPS1"},
      {{"-o", folder.file("b.BPS")}, "b.BPS", "BPS1"},
      {{"-o", folder.file("c.ips")}, "c.ips", "PATCH"},
      {{"-o", folder.file("d.Ips")}, "d.Ips", "PATCH"},
      {{"-o", folder.file("e.bps"), "--format", "ips"}, "e.bps", "PATCH"},
      {{"-o", folder.file("f.ips"), "--format=bps"}, "f.ips", "BPS1"},
      {{"-o", folder.file("g.patch"), "--format", "bps"}, "g.patch", "BPS1"},
      {{"-o", "-", "--format", "bps"}, nullptr, "BPS1"},
      {{"-o", "-"}, nullptr, "PATCH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output.at(1) + (c.output.size() > 2 ? " " + c.output.at(2) : ""));
    const auto made = cli(patchArguments(rom, "U", kTimes, c.output), cli_program::Output::bytes);
    ASSERT_EQ(made.status, 0) << made.err;
    const Bytes patch =
        c.file ? readAll(folder.file(c.file)) : Bytes(made.out.begin(), made.out.end());
    const std::string marker(c.marker);
    ASSERT_GE(patch.size(), marker.size());
    EXPECT_EQ(std::string(patch.begin(), patch.begin() + static_cast<long>(marker.size())), marker);
    if (marker == "BPS1") {
      EXPECT_TRUE(applyBps(original, patch).target);
    }
  }
  const auto bad =
      cli(patchArguments(rom, "U", kTimes, {"-o", folder.file("h.bps"), "--format", "zip"}));
  EXPECT_EQ(bad.status, 2);
  // Every format of the table, in the words the list joiner gives them.
  EXPECT_EQ(bad.err.rfind("vellmark-cli: 'zip' is not a patch format: use " +
                              rom::patchFormatNames(", ", " or ") + "\n",
                          0),
            0u)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("h.bps")));
  for (const std::string name : {"x.zip", "x.patch", "x", "x.bps.bak"}) {
    SCOPED_TRACE(name);
    const auto unknown = cli(patchArguments(rom, "U", kTimes, {"-o", folder.file(name)}));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "vellmark-cli: cannot tell the patch format from " + folder.file(name) +
                               ": end it in " + rom::patchFormatExtensions(", ", " or ") +
                               ", or give --format " + rom::patchFormatNames("|", "|") + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
  }
}

// A patch that would not do what it seems to is still written, and said on standard error: one
// that changes nothing, a BPS patch of a ROM that is no clean dump, which no other ROM takes, and
// a patch under the other format's name.
TEST(PatchFormat, APatchThatDoesNotDoWhatItSeemsToIsSaid) {
  TempFolder folder;
  const auto clean = folder.write(
      "clean.nes", testing_support::joined(
                       testing_support::inesHeader(),
                       testing_support::programWithCrc32(testing_support::kCleanCrc32U, 31)));
  const auto edited = folder.write("edited.nes", testing_support::romOfNoKnownDump(32));
  std::vector<std::string> ownTimes;
  std::istringstream shown(cli({"show", clean, "--values"}).out);
  for (std::string time; shown >> time;) ownTimes.push_back(time);
  ASSERT_EQ(ownTimes.size(), 6u);
  const auto name = [&](const char* file) { return folder.file(file); };
  const struct {
    std::string rom;
    std::vector<std::string> times;
    std::vector<std::string> output;
    std::string said;  // after "vellmark-cli: "
  } cases[] = {
      {clean, kTimes, {"-o", name("a.bps")}, ""},
      {clean, kTimes, {"-o", name("a.ips")}, ""},
      {clean, kTimes, {"-o", "-", "--format", "bps"}, ""},
      {clean,
       ownTimes,
       {"-o", name("b.ips")},
       clean + ": the ROM holds these times already; the patch changes nothing"},
      {edited, kTimes, {"-o", name("c.bps")}, edited + ": " + kNotClean},
      {edited, kTimes, {"-o", name("c.ips")}, ""},
      {clean,
       kTimes,
       {"-o", name("d.ips"), "--format", "bps"},
       name("d.ips") +
           ": a BPS patch under a name that ends in .ips, which patchers that go by the name "
           "misread"},
      {clean,
       kTimes,
       {"-o", name("e.BPS"), "--format", "ips"},
       name("e.BPS") +
           ": an IPS patch under a name that ends in .bps, which patchers that go by the name "
           "misread"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rom + " " + c.output.at(1));
    std::vector<std::string> arguments{"patch", c.rom, "--region", "U"};
    arguments.insert(arguments.end(), c.times.begin(), c.times.end());
    arguments.insert(arguments.end(), c.output.begin(), c.output.end());
    const auto made = cli(arguments, cli_program::Output::bytes);
    EXPECT_EQ(made.status, 0);
    EXPECT_EQ(made.err, c.said.empty() ? "" : "vellmark-cli: " + c.said + "\n");
    if (c.output.at(1) != "-") {
      EXPECT_TRUE(std::filesystem::exists(c.output.at(1)));
    }
  }
}

}  // namespace
