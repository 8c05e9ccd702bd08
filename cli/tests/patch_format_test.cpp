// vellmark-cli's BPS patches, run as a program: each applied by a BPS reader of the tests' own
// gives exactly what set makes of the same ROM, and is refused on any other ROM.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/tests/bps_cases.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"

namespace {

using cli_program::cli;
using testing_support::applyBps;
using testing_support::Bytes;
using testing_support::kTableOffsetE;
using testing_support::kTableOffsetU;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;

const std::vector<std::string> kTimes{"60", "0", "255", "95", "100", "5"};

std::vector<std::string> patchArguments(const std::string& rom, const std::string& region,
                                        const std::vector<std::string>& times,
                                        std::vector<std::string> output) {
  std::vector<std::string> arguments{"patch", rom, "--region", region};
  arguments.insert(arguments.end(), times.begin(), times.end());
  arguments.insert(arguments.end(), output.begin(), output.end());
  return arguments;
}

TEST(PatchFormat, ABpsPatchGivesWhatSetGives) {
  TempFolder folder;
  for (const auto& c : bps_cases::kCases) {
    SCOPED_TRACE(c.what);
    const auto made = bps_cases::make(folder, c);
    ASSERT_EQ(made.patching.status, 0) << made.patching.err;
    EXPECT_EQ(readAll(made.romFile), made.rom);  // only read
    ASSERT_FALSE(made.set.empty());
    const Bytes patch = readAll(made.patchFile);
    const auto applied = applyBps(made.rom, patch);
    ASSERT_TRUE(applied.target) << applied.refusal;
    EXPECT_EQ(*applied.target, made.set);
    // A few tens of bytes besides what the ROM lacks.
    const std::size_t offset = c.region == std::string("U") ? kTableOffsetU : kTableOffsetE;
    const std::size_t lacking = offset + 6 > c.size ? offset + 6 - c.size : 0;
    EXPECT_LE(patch.size(), 64 + lacking);
  }
}

TEST(PatchFormat, ABpsPatchIsRefusedOnAnotherRom) {
  TempFolder folder;
  const Bytes original = randomBytes(128 * 1024, 9);
  const auto rom = folder.write("rom.nes", original);
  const auto patchFile = folder.file("edit.bps");
  ASSERT_EQ(cli(patchArguments(rom, "U", kTimes, {"-o", patchFile})).status, 0);
  Bytes other = original;
  other[kTableOffsetU + 100] ^= 0x01;  // one byte outside the table
  EXPECT_EQ(applyBps(other, readAll(patchFile)).refusal, "the source has another CRC-32");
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
      cli(patchArguments(rom, "U", kTimes, {"-o", folder.file("h.bps"), "--format", "ups"}));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("vellmark-cli: 'ups' is not a patch format: use ips or bps\n", 0), 0u)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("h.bps")));
  for (const std::string name : {"x.ups", "x.patch", "x", "x.bps.bak"}) {
    SCOPED_TRACE(name);
    const auto unknown = cli(patchArguments(rom, "U", kTimes, {"-o", folder.file(name)}));
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "vellmark-cli: cannot tell the patch format from " + folder.file(name) +
                               ": end it in .ips or .bps, or give --format ips|bps\n");
    EXPECT_FALSE(std::filesystem::exists(folder.file(name)));
  }
}

}  // namespace
