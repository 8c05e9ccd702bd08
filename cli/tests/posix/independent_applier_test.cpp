// vellmark-cli's BPS patches applied by a patcher written by others, the npm package bps: each
// gives what set makes of the same ROM, and the patcher refuses it on any other ROM. Where the
// package could not be installed, the tests say why and are skipped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/tests/bps_patching.h"

namespace {

using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

const std::string kApplierFolder = BPS_APPLIER_FOLDER;

// Why the package cannot be used; empty when it can.
std::string unavailable() {
  std::ifstream reason(kApplierFolder + "/unavailable");
  if (reason) {
    std::stringstream text;
    text << reason.rdbuf();
    return text.str();
  }
  if (!std::filesystem::exists(kApplierFolder + "/node_modules/bps/bps.cli.js"))
    return "it is not installed in " + kApplierFolder + " (the tests' setup installs it)";
  return "";
}

// The package's own command line: `bps apply PATCH SOURCE OUTPUT`. It says what went wrong on
// standard output and exits 0 whatever happened, so its words and its output file are what tell.
struct Applied {
  bool succeeded;
  std::string said;
};

Applied applyWithBps(const std::string& patch, const std::string& source,
                     const std::string& output) {
  std::filesystem::remove(output);
  const auto run = testing_support::runProgram(
      NODE, {kApplierFolder + "/node_modules/bps/bps.cli.js", "apply", patch, source, output});
  const bool succeeded = run.status == 0 &&
                         run.out.find("Patch was applied successfully") != std::string::npos &&
                         std::filesystem::exists(output);
  return {succeeded, run.out + run.err};
}

TEST(IndependentApplier, EveryBpsPatchGivesWhatSetGives) {
  if (const auto reason = unavailable(); !reason.empty())
    GTEST_SKIP() << "the npm package bps cannot be used: " << reason;
  TempFolder folder;
  for (const auto& c : testing_support::kBpsCases) {
    SCOPED_TRACE(c.what);
    const auto made = bps_patching::make(folder, c);
    ASSERT_EQ(made.patching.status, 0) << made.patching.err;
    ASSERT_FALSE(made.set.empty());
    const auto output = folder.file("applied.nes");
    const auto applied = applyWithBps(made.patchFile, made.romFile, output);
    ASSERT_TRUE(applied.succeeded) << applied.said;
    EXPECT_EQ(readAll(output), made.set);
  }
}

TEST(IndependentApplier, RefusesAPatchOnAnotherRom) {
  if (const auto reason = unavailable(); !reason.empty())
    GTEST_SKIP() << "the npm package bps cannot be used: " << reason;
  TempFolder folder;
  const auto made = bps_patching::make(folder, testing_support::kBpsCases[7]);  // 128 KiB
  ASSERT_EQ(made.patching.status, 0) << made.patching.err;
  Bytes other = made.rom;
  other[100] ^= 1;  // one byte outside the table
  const auto output = folder.file("applied.nes");
  const auto applied = applyWithBps(made.patchFile, folder.write("other.nes", other), output);
  EXPECT_FALSE(applied.succeeded);
  EXPECT_NE(applied.said.find("does not have the expected checksum"), std::string::npos)
      << applied.said;
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
