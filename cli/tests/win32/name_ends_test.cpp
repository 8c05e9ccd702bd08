// What Windows makes of a name's end and of standard output: the dots and spaces that end a
// name's last part are not part of it, and NUL is a character device but no console.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tests/win32/cli_process.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/win32/program_handles.h"

namespace {

using cli_testing::cli;
using testing_support::TempFolder;

const std::vector<std::string> kTimes{"60", "55", "70", "80", "90", "95"};

// A ROM of the game's layout.
testing_support::Bytes rom() {
  return testing_support::joined(testing_support::inesHeader(),
                                 testing_support::Bytes(128 * 1024, 0xAA));
}

std::vector<std::string> patchOf(const std::string& rom, std::vector<std::string> options) {
  // Not a known dump: its release is given.
  std::vector<std::string> arguments{"patch", rom, "--region", "U"};
  arguments.insert(arguments.end(), kTimes.begin(), kTimes.end());
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

// The files the folder holds, by name.
std::vector<std::string> namesIn(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(testing_support::toUtf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(NameEnds, TrailingDotsAndSpacesAreNoPartOfTheExtension) {
  const struct {
    const char* rom;  // as given; the file is rom.nes
    std::vector<const char*> output;
    const char* written;
  } cases[] = {
      {"rom.nes.", {}, "rom.bps"},
      {"rom.nes . ", {}, "rom.bps"},
      {"rom.nes", {"-o", "new.ips."}, "new.ips"},
      {"rom.nes", {"-o", "new.bps. ."}, "new.bps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rom) + " " + (c.output.empty() ? "" : c.output[1]));
    TempFolder folder;
    folder.write("rom.nes", rom());
    std::vector<std::string> options;
    for (const char* word : c.output) options.push_back(word[0] == '-' ? word : folder.file(word));
    const auto result = cli(patchOf(folder.file(c.rom), options));
    EXPECT_EQ(result.status, 0u) << result.err;
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{c.written, "rom.nes"}));
    const auto patch = testing_support::readAll(folder.file(c.written));
    const std::string magic = std::string(c.written).ends_with(".ips") ? "PATCH" : "BPS1";
    EXPECT_EQ(std::string(patch.begin(), patch.begin() + magic.size()), magic);
  }
}

// A message quotes a name the system takes without its end, so that the dots and spaces show.
TEST(NameEnds, AMessageQuotesANameWhoseEndIsDropped) {
  TempFolder folder;
  for (const std::string end : {". ", ".", " ", " . "}) {
    const std::string missing = folder.file("missing.nes" + end);
    SCOPED_TRACE("[" + missing + "]");
    const auto result = cli({"show", missing});
    EXPECT_EQ(result.status, 1u);
    EXPECT_EQ(result.err, "vellmark-cli: '" + missing + "': File not found.\r\n");
  }
  const std::string plain = folder.file("missing.nes");
  EXPECT_EQ(cli({"show", plain}).err, "vellmark-cli: " + plain + ": File not found.\r\n");
}

// A \\?\ name is taken as written, so its extension is what ends it.
TEST(NameEnds, ALiteralNameKeepsItsEnd) {
  TempFolder folder;
  const auto romFile = folder.write("rom.nes", rom());
  const auto result = cli(patchOf(romFile, {"-o", "\\\\?\\" + folder.file("new.ips.")}));
  EXPECT_EQ(result.status, 2u);
  EXPECT_NE(result.err.find("cannot tell the patch format"), std::string::npos) << result.err;
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"rom.nes"}));
}

// A patch on standard output goes to NUL as to any file; a console is refused.
TEST(NameEnds, StandardOutputIsAConsoleOnlyWhereItHasAConsoleMode) {
  TempFolder folder;
  const auto romFile = folder.write("rom.nes", rom());
  const auto toNul = testing_support::runProgramWritingInto(
      VELLMARK_CLI, patchOf(romFile, {"-o", "-"}), "NUL", false);
  EXPECT_EQ(toNul.status, 0) << toNul.err;
  EXPECT_EQ(toNul.err, "");

  if (GetConsoleWindow() == nullptr) {
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << GetLastError();
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherit, CONSOLE_TEXTMODE_BUFFER, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE) << GetLastError();
  const auto toConsole =
      testing_support::runProgramWith(VELLMARK_CLI, patchOf(romFile, {"-o", "-"}), screen, nullptr);
  CloseHandle(screen);
  EXPECT_EQ(toConsole.status, 2);
  EXPECT_NE(toConsole.err.find("will not write a patch to a terminal"), std::string::npos)
      << toConsole.err;
}

}  // namespace
