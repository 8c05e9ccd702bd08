// vellmark-cli.exe as a Windows user runs it: UTF-16 names on the command line, the patch
// moved into place, read-only files, the window's messages with the file's name.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tests/not_a_file.h"
#include "cli/tests/win32/cli_process.h"
#include "platform/os/win32/wide_text.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_testing::cli;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

constexpr std::size_t kU = testing_support::kTableOffsetU;
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;

// A headered ROM of the game's layout, with the table given.
Bytes withTable(const Bytes& table) {
  return testing_support::withTable(
      testing_support::joined(testing_support::inesHeader(), Bytes(128 * 1024, 0xAA)), kU, table);
}

TEST(CliOnWindows, ShowSetAndPatchWithAUnicodeName) {
  TempFolder folder;
  const auto rom = folder.write("caf\xC3\xA9 \xE2\x98\x85.nes", withTable({1, 2, 3, 4, 5, 6}));
  const auto shown = cli({"show", rom, "--values"});
  EXPECT_EQ(shown.status, 0u) << shown.err;
  EXPECT_EQ(shown.out, "1 2 3 4 5 6\r\n");

  const auto patchFile = folder.file("edit.ips");
  EXPECT_EQ(
      cli({"patch", rom, "-o", patchFile, "--region", "U", "9", "2", "3", "4", "5", "6"}).status,
      0u);
  const Bytes patch{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x3E, 0x00, 0x01, 9, 'E', 'O', 'F'};
  EXPECT_EQ(readAll(patchFile), patch);
  const auto refused =
      cli({"patch", rom, "-o", patchFile, "--region", "U", "7", "2", "3", "4", "5", "6"});
  EXPECT_EQ(refused.status, 1u);
  EXPECT_EQ(readAll(patchFile), patch);
  EXPECT_EQ(
      cli({"patch", rom, "-o", patchFile, "--force", "--region", "U", "7", "2", "3", "4", "5", "6"})
          .status,
      0u);
  EXPECT_EQ(readAll(patchFile)[10], 7);
  // Only the ROM and the patch: no temporary file is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);

  EXPECT_EQ(cli({"set", rom, "--region", "U", "60", "0", "255", "95", "7", "100"}).status, 0u);
  EXPECT_EQ(cli({"show", rom, "--region", "U"}).out,
            "Level 1: 60\r\nLevel 2: 0\r\nLevel 3: 255\r\nLevel 4: 95\r\nLevel 5: 7\r\nLevel 6: "
            "100\r\n");
  EXPECT_EQ(readAll(rom), withTable({60, 0, 255, 95, 7, 100}));
}

// The whole ROM read through its UTF-16 name, the patch written through another: it gives what
// set gives.
TEST(CliOnWindows, ABpsPatchGivesWhatSetGives) {
  TempFolder folder;
  const Bytes original = testing_support::randomBytes(128 * 1024, 8);
  const auto rom = folder.write(
      "Marble \xC3\xA9"
      "dition.nes",
      original);
  const auto patchFile = folder.file(
      "\xC3\xA9"
      "dit.bps");
  const auto made = cli({"patch", rom, "--any-file", "--region", "U", "60", "0", "255", "95", "100",
                         "5", "-o", patchFile});
  ASSERT_EQ(made.status, 0u) << made.err;
  ASSERT_EQ(
      cli({"set", rom, "--any-file", "--region", "U", "60", "0", "255", "95", "100", "5"}).status,
      0u);
  const auto applied = testing_support::applyBps(original, readAll(patchFile));
  ASSERT_TRUE(applied.target) << applied.refusal;
  EXPECT_EQ(*applied.target, readAll(rom));
}

TEST(CliOnWindows, FailuresNameTheFile) {
  TempFolder folder;
  const auto missing = folder.file("missing.nes");
  const auto noFolder = folder.file("none\\rom.nes");
  const auto unicode = folder.file("caf\xC3\xA9 \xE2\x98\x85.nes");
  const auto readOnly = folder.write("readonly.nes", withTable({1, 2, 3, 4, 5, 6}));
  SetFileAttributesW(platform::win32::wide(readOnly).value().c_str(), FILE_ATTRIBUTE_READONLY);
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"show", missing}, missing + ": File not found."},
      // UTF-8 into a pipe or a file, whatever the code page.
      {{"show", unicode}, unicode + ": File not found."},
      {{"set", noFolder, "1", "2", "3", "4", "5", "6"}, noFolder + ": Folder not found."},
      {{"set", readOnly, "--region", "U", "1", "2", "3", "4", "5", "6"},
       readOnly + ": File access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 1u);
    EXPECT_EQ(result.err, "vellmark-cli: " + c.err + "\r\n");
  }
  // A read-only ROM is only read by show.
  EXPECT_EQ(cli({"show", readOnly, "--values"}).out, "1 2 3 4 5 6\r\n");
  SetFileAttributesW(platform::win32::wide(readOnly).value().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// What the system says of a number, as FormatMessageW gives it, without its full stop.
std::string systemWords(DWORD code) {
  wchar_t text[512] = {};
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, code, 0, text, 512, nullptr);
  std::wstring words(text, length);
  while (!words.empty() && std::wstring(L"\r\n .").find(words.back()) != std::wstring::npos)
    words.pop_back();
  return platform::win32::narrow(words).value_or("");
}

// A number that has no message of the window's is followed by the system's words for it: a ROM
// that another program holds unshared (32), a name Windows does not take (123).
TEST(CliOnWindows, SystemErrorNumbersComeWithTheSystemsWords) {
  TempFolder folder;
  const Bytes original = withTable({1, 2, 3, 4, 5, 6});
  const auto rom = folder.write("held.nes", original);
  const HANDLE held = CreateFileW(platform::win32::wide(rom).value().c_str(), GENERIC_READ, 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto set = cli({"set", rom, "9", "9", "9", "9", "9", "9"});
  CloseHandle(held);
  ASSERT_FALSE(systemWords(ERROR_SHARING_VIOLATION).empty());
  EXPECT_EQ(set.status, 1u);
  EXPECT_EQ(set.err, "vellmark-cli: " + rom + ": I/O error 32 (" +
                         systemWords(ERROR_SHARING_VIOLATION) + ").\r\n");
  EXPECT_EQ(readAll(rom), original);

  const auto badName = folder.file("x?.ips");
  const auto patched =
      cli({"patch", rom, "--region", "U", "9", "9", "9", "9", "9", "9", "-o", badName});
  EXPECT_EQ(patched.status, 1u);
  EXPECT_EQ(patched.err, "vellmark-cli: " + badName + ": I/O error 123 (" +
                             systemWords(ERROR_INVALID_NAME) + ").\r\n");
}

// The help as Windows programs give it, and the region letter in either case.
TEST(CliOnWindows, WindowsWaysOfAskingForHelpAndALowerCaseRegion) {
  const std::string help = cli({"--help"}).out;
  ASSERT_EQ(help.rfind("Usage: vellmark-cli show ROM", 0), 0u) << help;
  for (const char* asked : {"/?", "-?"}) {
    const auto result = cli({asked});
    EXPECT_EQ(result.status, 0u) << asked;
    EXPECT_EQ(result.out, help) << asked;
  }
  TempFolder folder;
  const auto rom = folder.write(
      "rom.nes", testing_support::withTable(Bytes(16 * 1024, 0xAA), testing_support::kTableOffsetE,
                                            {1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(cli({"show", rom, "--region", "e", "--values"}).out, "1 2 3 4 5 6\r\n");
}

// --force replaces a read-only or hidden patch and keeps those attributes, as a replaced patch
// keeps its mode on Linux; without --force it is left alone.
TEST(CliOnWindows, AReplacedPatchKeepsItsReadOnlyAndHiddenAttributes) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", withTable({1, 2, 3, 4, 5, 6}));
  const Bytes old{'o', 'l', 'd'};
  for (const DWORD attributes :
       {DWORD{FILE_ATTRIBUTE_READONLY}, DWORD{FILE_ATTRIBUTE_HIDDEN},
        DWORD{FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_ARCHIVE}}) {
    SCOPED_TRACE(attributes);
    const auto patchFile = folder.write("edit.ips", old);
    const std::wstring name = platform::win32::wide(patchFile).value();
    // Read-only last, as Wine takes no other change on a read-only file.
    SetFileAttributesW(name.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(name.c_str(), attributes);
    ASSERT_EQ(GetFileAttributesW(name.c_str()) & kKeptAttributes, attributes & kKeptAttributes);
    const std::vector<std::string> arguments{"patch", rom, "--region", "U", "9",  "2",
                                             "3",     "4", "5",        "6", "-o", patchFile};
    EXPECT_EQ(cli(arguments).status, 1u);
    EXPECT_EQ(readAll(patchFile), old);
    auto forced = arguments;
    forced.push_back("--force");
    const auto result = cli(forced);
    EXPECT_EQ(result.status, 0u) << result.err;
    EXPECT_EQ(readAll(patchFile).at(10), 9);
    EXPECT_EQ(GetFileAttributesW(name.c_str()) & kKeptAttributes, attributes & kKeptAttributes);
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // Only the ROM and the patch: no temporary file is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);
}

// Text on both standard streams has Windows line ends, in a file or a pipe as on a console; a
// patch on standard output is bytes, its LF bytes left alone.
TEST(CliOnWindows, TextLinesEndInCrLfAndAPatchStaysBinary) {
  const auto bareLineFeeds = [](const std::string& text) {
    int bare = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
      bare += at == 0 || text[at - 1] != '\r';
    return bare;
  };
  const auto help = cli({"--help"});
  EXPECT_EQ(help.status, 0u);
  EXPECT_NE(help.out.find("\r\n"), std::string::npos) << help.out;
  EXPECT_EQ(bareLineFeeds(help.out), 0) << help.out;
  const auto usage = cli({"frobnicate"});
  EXPECT_EQ(usage.status, 2u);
  EXPECT_EQ(usage.err,
            "vellmark-cli: 'frobnicate' is not a command: use show, set, patch or info\r\n"
            "Try 'vellmark-cli --help' for more information.\r\n");

  TempFolder folder;
  // A time of 10 puts an LF byte into the patch.
  const auto rom = folder.write("rom.nes", withTable({1, 2, 3, 4, 5, 6}));
  const auto patch = cli(
      {"patch", rom, "--region", "U", "10", "2", "3", "4", "5", "6", "-o", "-", "--format", "ips"});
  EXPECT_EQ(patch.status, 0u) << patch.err;
  EXPECT_EQ(patch.out, std::string("PATCH\x00\x23\x3E\x00\x01\x0A"
                                   "EOF",
                                   14));
}

// Names the system takes for devices, in any folder, case and ending; nul.txt is NUL to Wine and
// to Windows 10.
std::vector<std::string> deviceNames(const TempFolder& folder) {
  return {"NUL",  "nul",    "CON",     "CONIN$",           "COM1",
          "AUX",  "PRN",    "nul.txt", "c:\\dir\\con",     "NUL  ",
          "nul.", "Con . ", "lpt1",    folder.file("con"), folder.file("Aux.ips")};
}

// A name as a message shows it: quoted where the system drops the dots and spaces that end it.
std::string shown(const std::string& name) {
  return name.ends_with(' ') || name.ends_with('.') ? "'" + name + "'" : name;
}

// A name that only begins like a device is a file. The devices' names themselves are refused as
// the patch by the shared suite's test of what is no file.
TEST(CliOnWindows, ANameThatOnlyBeginsLikeADeviceIsAFile) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", withTable({1, 2, 3, 4, 5, 6}));
  const auto result = cli(
      {"patch", rom, "--region", "U", "9", "9", "9", "9", "9", "9", "-o", folder.file("nuls.ips")});
  EXPECT_EQ(result.status, 0u) << result.err;
  EXPECT_EQ(readAll(folder.file("nuls.ips")).size(), 5u + 5u + 6u + 3u);
}

// A BPS patch reads the whole ROM: a device, which never ends, is refused before it is read.
TEST(CliOnWindows, ABpsPatchRefusesADeviceAsTheRom) {
  TempFolder folder;
  for (const std::string& rom : std::vector<std::string>{"NUL", "nul.txt"}) {
    SCOPED_TRACE(rom);
    const auto result =
        cli({"patch", rom, "9", "9", "9", "9", "9", "9", "-o", folder.file("edit.bps")});
    EXPECT_EQ(result.status, 2u);
    EXPECT_EQ(result.err,
              "vellmark-cli: " + rom + " is not a file; give a file name for the ROM\r\n");
    EXPECT_FALSE(std::filesystem::exists(testing_support::fromUtf8(folder.file("edit.bps"))));
  }
}

// As the ROM, such a name would give nothing to show, or take the times and keep none; some do not
// even open (CON, COM1, PRN). Every command refuses them before opening anything.
TEST(CliOnWindows, ADeviceAsTheRomIsNotAFile) {
  TempFolder folder;
  const auto patchFile = folder.file("out.ips");
  for (const std::string& device : deviceNames(folder)) {
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"show", device},
             {"show", "--values", device},
             {"set", device, "65", "50", "75", "85", "95", "100"},
             {"patch", device, "65", "50", "75", "85", "95", "100", "-o", patchFile},
             {"patch", device, "65", "50", "75", "85", "95", "100", "-o", "-", "--format",
              "bps"}}) {
      SCOPED_TRACE(arguments.front() + " [" + device + "] " + arguments.back());
      const auto result = cli(arguments);
      EXPECT_EQ(result.status, 2u);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(result.err, "vellmark-cli: " + shown(device) +
                                " is not a file; give a file name for the ROM\r\n");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Names longer than 260 characters, which the manifest lets the program take: the ROM read and
// written in place, and a patch moved into place beside it.
TEST(CliOnWindows, NamesLongerThan260Characters) {
  TempFolder folder;
  auto deep = folder.path();
  for (char c : {'a', 'b', 'c'}) deep /= std::string(90, c);
  std::filesystem::create_directories(deep);
  const std::string rom = testing_support::toUtf8(deep / "rom.nes");
  ASSERT_GT(rom.size(), 260u);
  std::filesystem::copy_file(folder.write("short.nes", withTable({1, 2, 3, 4, 5, 6})),
                             deep / "rom.nes");
  const auto shown = cli({"show", rom, "--values"});
  EXPECT_EQ(shown.status, 0u) << shown.err;
  EXPECT_EQ(shown.out, "1 2 3 4 5 6\r\n");
  const auto set = cli({"set", rom, "--region", "U", "60", "55", "70", "80", "90", "95"});
  EXPECT_EQ(set.status, 0u) << set.err;
  EXPECT_EQ(readAll(rom), withTable({60, 55, 70, 80, 90, 95}));
  const std::string patchFile = testing_support::toUtf8(deep / "edit.ips");
  const auto patched =
      cli({"patch", rom, "--region", "U", "9", "55", "70", "80", "90", "95", "-o", patchFile});
  EXPECT_EQ(patched.status, 0u) << patched.err;
  const Bytes patch{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x3E, 0x00, 0x01, 9, 'E', 'O', 'F'};
  EXPECT_EQ(readAll(patchFile), patch);
}

}  // namespace

// The names the system takes for devices, for the shared suite's test of what is no file: nothing
// is made in the folder for any of them.
std::vector<cli_program::NotAFile> cli_program::systemsNotAFiles(const TempFolder& folder) {
  const auto listing = [&folder] {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  std::vector<NotAFile> devices;
  for (const std::string& device : deviceNames(folder))
    devices.push_back(
        {device, [listing, before = listing()] { EXPECT_EQ(listing(), before); }, shown(device)});
  return devices;
}
