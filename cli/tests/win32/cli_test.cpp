// vellmark-cli.exe as a Windows user runs it: UTF-16 names on the command line, the patch
// moved into place, read-only files, the window's messages with the file's name.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/win32/wide_text.h"
#include "tests/support/bps_reader.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

constexpr std::size_t kU = testing_support::kTableOffsetU;

struct Result {
  DWORD status = 0;
  std::string out, err;
};

std::wstring besideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return std::filesystem::path(path).replace_filename(name).wstring();
}

std::string drain(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &count, nullptr) && count > 0)
    text.append(buffer, count);
  return text;
}

// Runs vellmark-cli.exe with the arguments, quoted as a command line.
Result cli(const std::vector<std::string>& arguments) {
  std::wstring line = L"\"" + besideThisProgram(L"vellmark-cli.exe") + L"\"";
  for (const auto& argument : arguments)
    line += L" \"" + platform::win32::wide(argument).value() + L"\"";
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE outRead, outWrite, errRead, errWrite;
  CreatePipe(&outRead, &outWrite, &inherit, 0);
  CreatePipe(&errRead, &errWrite, &inherit, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = outWrite;
  startup.hStdError = errWrite;
  PROCESS_INFORMATION process{};
  Result result;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    result.status = 9999;
    return result;
  }
  CloseHandle(outWrite);
  CloseHandle(errWrite);
  result.out = drain(outRead);  // the outputs are small: each fits in its pipe
  result.err = drain(errRead);
  WaitForSingleObject(process.hProcess, INFINITE);
  GetExitCodeProcess(process.hProcess, &result.status);
  for (HANDLE handle : {process.hProcess, process.hThread, outRead, errRead}) CloseHandle(handle);
  return result;
}

Bytes withTable(std::size_t size, const Bytes& table) {
  Bytes bytes(size, 0xAA);
  std::copy(table.begin(), table.end(), bytes.begin() + static_cast<long>(kU));
  return bytes;
}

TEST(CliOnWindows, ShowSetAndPatchWithAUnicodeName) {
  TempFolder folder;
  const auto rom =
      folder.write("caf\xC3\xA9 \xE2\x98\x85.nes", withTable(16 * 1024, {1, 2, 3, 4, 5, 6}));
  const auto shown = cli({"show", rom, "--values"});
  EXPECT_EQ(shown.status, 0u) << shown.err;
  EXPECT_EQ(shown.out, "1 2 3 4 5 6\n");

  const auto patchFile = folder.file("edit.ips");
  EXPECT_EQ(cli({"patch", rom, "9", "2", "3", "4", "5", "6", "-o", patchFile}).status, 0u);
  const Bytes patch{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x3E, 0x00, 0x01, 9, 'E', 'O', 'F'};
  EXPECT_EQ(readAll(patchFile), patch);
  const auto refused = cli({"patch", rom, "7", "2", "3", "4", "5", "6", "-o", patchFile});
  EXPECT_EQ(refused.status, 1u);
  EXPECT_EQ(readAll(patchFile), patch);
  EXPECT_EQ(cli({"patch", rom, "7", "2", "3", "4", "5", "6", "-o", patchFile, "--force"}).status,
            0u);
  EXPECT_EQ(readAll(patchFile)[10], 7);
  // Only the ROM and the patch: no temporary file is left beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            2);

  EXPECT_EQ(cli({"set", rom, "60", "0", "255", "95", "7", "100"}).status, 0u);
  EXPECT_EQ(cli({"show", rom}).out,
            "Level 1: 60\nLevel 2: 0\nLevel 3: 255\nLevel 4: 95\nLevel 5: 7\nLevel 6: 100\n");
  EXPECT_EQ(readAll(rom), withTable(16 * 1024, {60, 0, 255, 95, 7, 100}));
}

// The whole ROM read through its UTF-16 name: the patch applies to it and to no other ROM.
TEST(CliOnWindows, ABpsPatchGivesWhatSetGives) {
  TempFolder folder;
  const Bytes original = testing_support::randomBytes(128 * 1024, 8);
  const auto rom = folder.write("Marble \xC3\xA9dition.nes", original);
  const auto patchFile = folder.file("\xC3\xA9dit.bps");
  const auto made = cli({"patch", rom, "60", "0", "255", "95", "100", "5", "-o", patchFile});
  ASSERT_EQ(made.status, 0u) << made.err;
  ASSERT_EQ(cli({"set", rom, "60", "0", "255", "95", "100", "5"}).status, 0u);
  const auto applied = testing_support::applyBps(original, readAll(patchFile));
  ASSERT_TRUE(applied.target) << applied.refusal;
  EXPECT_EQ(*applied.target, readAll(rom));
  EXPECT_FALSE(testing_support::applyBps(readAll(rom), readAll(patchFile)).target);
}

TEST(CliOnWindows, FailuresNameTheFile) {
  TempFolder folder;
  const auto missing = folder.file("missing.nes");
  const auto noFolder = folder.file("none\\rom.nes");
  const auto readOnly = folder.write("readonly.nes", withTable(16 * 1024, {1, 2, 3, 4, 5, 6}));
  SetFileAttributesW(platform::win32::wide(readOnly).value().c_str(), FILE_ATTRIBUTE_READONLY);
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"show", missing}, missing + ": File not found."},
      {{"set", noFolder, "1", "2", "3", "4", "5", "6"}, noFolder + ": Invalid filename."},
      {{"set", readOnly, "1", "2", "3", "4", "5", "6"}, readOnly + ": File access denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.at(1));
    const auto result = cli(c.arguments);
    EXPECT_EQ(result.status, 1u);
    // Standard error is a text stream: its lines end in CR LF on Windows.
    EXPECT_EQ(result.err, "vellmark-cli: " + c.err + "\r\n");
  }
  // A read-only ROM is only read by show.
  EXPECT_EQ(cli({"show", readOnly, "--values"}).out, "1 2 3 4 5 6\n");
  SetFileAttributesW(platform::win32::wide(readOnly).value().c_str(), FILE_ATTRIBUTE_NORMAL);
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
  std::filesystem::copy_file(folder.write("short.nes", withTable(16 * 1024, {1, 2, 3, 4, 5, 6})),
                             deep / "rom.nes");
  const auto shown = cli({"show", rom, "--values"});
  EXPECT_EQ(shown.status, 0u) << shown.err;
  EXPECT_EQ(shown.out, "1 2 3 4 5 6\n");
  const auto set = cli({"set", rom, "60", "55", "70", "80", "90", "95"});
  EXPECT_EQ(set.status, 0u) << set.err;
  EXPECT_EQ(readAll(rom), withTable(16 * 1024, {60, 55, 70, 80, 90, 95}));
  const std::string patchFile = testing_support::toUtf8(deep / "edit.ips");
  const auto patched = cli({"patch", rom, "9", "55", "70", "80", "90", "95", "-o", patchFile});
  EXPECT_EQ(patched.status, 0u) << patched.err;
  const Bytes patch{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x3E, 0x00, 0x01, 9, 'E', 'O', 'F'};
  EXPECT_EQ(readAll(patchFile), patch);
}

}  // namespace
