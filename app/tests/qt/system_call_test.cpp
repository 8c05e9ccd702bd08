// The system calls Open ROM and Save ROM make on the ROM, traced with strace: nothing that the
// file operations do not need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/oracles.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;

// Each call strace logged on the ROM's descriptor, or naming the ROM's path, with the descriptor
// shown as FD, the path as ROM, a descriptor of the ROM's folder as FOLDER, what the file system
// says of itself as "..." and any other data as DATA.
struct Trace {
  std::vector<std::string> onDescriptor;
  std::vector<std::string> opens;
};

Trace traceOf(const std::string& log, const std::string& rom) {
  Trace trace;
  std::ifstream in(log);
  const std::string quotedRom = "\"" + rom + "\"";
  const std::regex descriptor(
      "\\d+<" + std::regex_replace(rom, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + ">");
  const std::regex otherDescriptor("AT_FDCWD<[^>]*>");
  const std::string folder = rom.substr(0, rom.rfind('/'));
  const std::regex folderDescriptor(
      "\\d+<" + std::regex_replace(folder, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&") + ">");
  const std::regex fileSystem("\\{f_type=.*\\}\\)");
  const std::regex quoted("\"(?:[^\"\\\\]|\\\\.)*\"");
  const std::regex spaces("\\s+");
  for (std::string line; std::getline(in, line);) {
    const bool onRom = std::regex_search(line, descriptor);
    const bool namesRom = line.find(quotedRom) != std::string::npos;
    if (!onRom && !namesRom) continue;
    std::string call = line;
    for (std::size_t at; (at = call.find(quotedRom)) != std::string::npos;)
      call.replace(at, quotedRom.size(), "ROM");
    call = std::regex_replace(call, descriptor, "FD");
    call = std::regex_replace(call, otherDescriptor, "AT_FDCWD");
    call = std::regex_replace(call, folderDescriptor, "FOLDER");
    call = std::regex_replace(call, fileSystem, "...)");
    call = std::regex_replace(call, quoted, "DATA");
    call = std::regex_replace(call, spaces, " ");
    const bool isOpen =
        std::regex_search(call, std::regex("^(open|openat|openat2|creat|truncate)\\("));
    if (isOpen) trace.opens.push_back(call);
    if (onRom && !isOpen) trace.onDescriptor.push_back(call);
  }
  return trace;
}

std::vector<std::string> repeated(const std::string& call, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), call);
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SystemCalls, OpenAndSaveTouchTheRomWithExactlyTheirCalls) {
  const std::string openForWriting = "openat(AT_FDCWD, ROM, O_RDWR|O_CLOEXEC) = FD";
  // vellmark-cli follows the name link by link, and opens the ROM from its folder.
  const std::string guardedForWriting = "openat(FOLDER, DATA, O_RDWR|O_NOFOLLOW|O_CLOEXEC) = FD";
  const std::string guardedForReading =
      "openat(FOLDER, DATA, O_RDONLY|O_NONBLOCK|O_NOFOLLOW|O_CLOEXEC) = FD";
  const auto seekTo = [](std::size_t offset) {
    const std::string at = std::to_string(offset);
    return std::vector<std::string>{"lseek(FD, " + at + ", SEEK_SET) = " + at};
  };
  const auto seekU = seekTo(testing_support::kTableOffsetU);
  const auto seekE = seekTo(testing_support::kTableOffsetE);
  const auto sixReads = repeated("read(FD, DATA, 1) = 1", 6);
  const auto sixWrites = repeated("write(FD, DATA, 1) = 1", 6);
  // vellmark-cli writes the table in one call, so that no other writer's bytes come between.
  const auto tableWrite = std::vector<std::string>{"pwrite64(FD, DATA, 6, 9022) = 6"};
  const auto close = std::vector<std::string>{"close(FD) = 0"};
  // vellmark-cli opens the ROM once, asks what it is and on which file system (no pseudo-file of
  // the kernel's), and reads its start (here all of its 16 KiB) to know what it is before it
  // touches its table.
  const auto state = std::vector<std::string>{
      "newfstatat(FD, DATA, {st_mode=S_IFREG|0644, st_size=16384, ...}, AT_EMPTY_PATH) = 0",
      "fstatfs(FD, ...) = 0"};
  const auto readStart =
      state + seekTo(0) + std::vector<std::string>{"read(FD, DATA..., 16384) = 16384"};
  // Save ROM reads what the table holds, to put it back should a write fail part-way.
  const auto tableRead = std::vector<std::string>{"read(FD, DATA, 6) = 6"};
  // Save ROM makes sure the file still has a name before it writes.
  const auto stillNamed = std::vector<std::string>{
      "newfstatat(FD, DATA, {st_mode=S_IFREG|0644, st_size=16384, ...}, AT_EMPTY_PATH) = 0"};
  const struct {
    const char* what;
    std::vector<std::string> command;  // ROM stands for the file's path
    std::vector<std::string> opens;
    std::vector<std::string> calls;
  } cases[] = {
      // The window never closes the ROM file; the system releases it when the program ends. It
      // asks once what it opened: only a file, no device or pipe, becomes the ROM file.
      {"Open ROM then Save ROM in the window",
       {ROM_SESSION, "ROM"},
       {openForWriting},
       state + seekU + sixReads + seekU + tableRead + seekU + stillNamed + sixWrites},
      {"vellmark-cli show",
       {VELLMARK_CLI, "show", "ROM", "--region", "E"},
       {guardedForReading},
       readStart + seekE + sixReads + close},
      // The ROM here is not of the game's layout, which set refuses without --any-file.
      {"vellmark-cli set",
       {VELLMARK_CLI, "set", "ROM", "--any-file", "--region", "U", "1", "2", "3", "4", "5", "6"},
       {guardedForWriting},
       readStart + stillNamed + tableWrite + close},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto rom = folder.write("rom.nes", randomBytes(16 * 1024));
    std::filesystem::permissions(rom, std::filesystem::perms(0644));  // as the trace shows it
    const auto log = folder.file("strace.log");
    std::vector<std::string> arguments{"-y", "-qq", "-o", log};
    for (const auto& word : c.command) arguments.push_back(word == "ROM" ? rom : word);
    const auto result = testing_support::runProgram(STRACE, arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    const Trace trace = traceOf(log, rom);
    EXPECT_EQ(trace.opens, c.opens);
    EXPECT_EQ(trace.onDescriptor, c.calls);
  }
}

}  // namespace
