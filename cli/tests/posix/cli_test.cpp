// vellmark-cli run as a program in what only a POSIX system gives it: devices, FIFOs, links,
// limits, closed descriptors, terminals, other users, names no Windows file can have, and errors
// injected with strace.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/tests/cli_program.h"
#include "cli/tests/folder_names.h"
#include "cli/tests/not_a_file.h"
#include "cli/tests/posix/link_cases.h"
#include "tests/support/child_process.h"
#include "tests/support/oracles.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_posix::onto;

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::romOfLayout;
using testing_support::runProgram;
using testing_support::TempFolder;
using testing_support::withTable;

constexpr std::size_t kU = testing_support::kTableOffsetU, kE = testing_support::kTableOffsetE;

using cli_program::cli;

// A full disk of our own: writing to it fails with ENOSPC. Made with mknod in the test's folder
// where that is allowed, so no test ever writes to a /dev node that might be missing.
std::string fullDevice(const TempFolder& folder) {
  const auto node = folder.file("full");
  if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return node;
  return "/dev/full";
}

bool lowerFileSizeLimit(rlim_t bytes) {
  const rlimit limit{bytes, bytes};
  std::signal(SIGXFSZ, SIG_DFL);  // as a shell leaves it: the program must not die of it
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// A name or a word holding what a terminal would act on reaches it as text only. A Windows name
// cannot hold a control character at all.
TEST(Cli, MessagesSendTheTerminalOnlyText) {
  TempFolder folder;
  const auto escaping = folder.file("x\x1B]0;owned\x07\n.nes");
  const auto missing = cli({"show", escaping});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "vellmark-cli: '" + folder.file("x") +
                             "'$'\\033'']0;owned'$'\\007'$'\\012''.nes': File not found.\n");
  // Outside a UTF-8 locale, every byte outside ASCII is shown as the shell writes it.
  const auto accented = folder.file("\xC3\xA9.nes");
  for (const auto& [locale, shown] :
       {std::pair{"C", "'" + folder.file("") + "'$'\\303'$'\\251''.nes'"},
        std::pair{"C.UTF-8", accented}}) {
    SCOPED_TRACE(locale);
    const auto inLocale = runProgram(VELLMARK_CLI, {"show", accented},
                                     [&] { return ::setenv("LC_ALL", locale, 1) == 0; });
    EXPECT_EQ(inLocale.err, "vellmark-cli: " + shown + ": File not found.\n");
  }
  const auto word = cli({"\x1B[2J"});
  EXPECT_EQ(word.status, 2);
  EXPECT_EQ(word.err.rfind("vellmark-cli: $'\\033''[2J' is not a command", 0), 0u) << word.err;
  EXPECT_EQ(word.err.find('\x1B'), std::string::npos);
}

// info --json gives each name as it is, control characters escaped by JSON's rules; bytes that
// are not UTF-8 each become U+FFFD, so that the whole stays valid JSON.
TEST(Cli, InfoJsonGivesEveryNameAsValidJson) {
  TempFolder folder;
  const std::string replaced = "\xEF\xBF\xBD";
  const struct {
    std::string name, inJson;
  } cases[] = {
      {"x\x1B]0;owned\x07\n\".nes", "x\x1B]0;owned\x07\n\".nes"},
      {"\xC3\xA9.nes", "\xC3\xA9.nes"},
      {"a\xFF.nes", "a" + replaced + ".nes"},
      {"cut\xC3", "cut" + replaced},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inJson);
    const auto rom = folder.write(c.name, romOfLayout());
    const auto result = cli({"info", "--json", rom});
    EXPECT_EQ(result.status, 0) << result.err;
    const auto parsed = nlohmann::json::parse(result.out, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << result.out;
    EXPECT_EQ(parsed.at(0).at("name"), folder.file(c.inJson));
    EXPECT_EQ(parsed.at(0).at("size"), romOfLayout().size());
  }
}

TEST(Cli, ShowReportsAnOutputThatCannotBeWritten) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout());
  const auto full = fullDevice(folder);
  for (const char* option : {"--values", "--region=U"}) {
    SCOPED_TRACE(option);
    const auto result = runProgram(VELLMARK_CLI, {"show", rom, option},
                                   [&] { return onto(full, O_WRONLY, STDOUT_FILENO); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: standard output: Disk full.\n");
  }
}

TEST(Cli, HelpReportsAnOutputThatCannotBeWritten) {
  TempFolder folder;
  const auto full = runProgram(VELLMARK_CLI, {"--help"},
                               [&] { return onto(fullDevice(folder), O_WRONLY, STDOUT_FILENO); });
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "vellmark-cli: standard output: Disk full.\n");
}

TEST(Cli, ShowAndPatchOnlyReadTheRom) {
  TempFolder folder;
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const Bytes original = withTable(romOfLayout(6), kU, {1, 2, 3, 4, 5, 6});
  const auto rom = folder.write("readonly.nes", original);
  std::filesystem::permissions(rom, std::filesystem::perms::owner_read |
                                        std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  const auto patchFile = folder.file("edit.ips");
  // A copy of the program where "nobody" can reach it: the build may lie in a closed folder.
  const auto program = folder.file("vellmark-cli");
  std::filesystem::copy_file(VELLMARK_CLI, program);
  const auto asNobody = [&](const std::vector<std::string>& arguments) {
    return runProgram(program, arguments, testing_support::dropPrivileges);
  };
  const auto shown = asNobody({"show", rom, "--values"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "1 2 3 4 5 6\n");
  const auto patched =
      asNobody({"patch", rom, "--region", "U", "1", "2", "3", "4", "5", "9", "-o", patchFile});
  EXPECT_EQ(patched.status, 0) << patched.err;
  EXPECT_EQ(readAll(patchFile),
            (Bytes{'P', 'A', 'T', 'C', 'H', 0x00, 0x23, 0x43, 0x00, 0x01, 9, 'E', 'O', 'F'}));
  const auto set = asNobody({"set", rom, "--region", "U", "1", "2", "3", "4", "5", "9"});
  EXPECT_EQ(set.status, 1);
  EXPECT_EQ(set.err, "vellmark-cli: " + rom + ": File access denied.\n");
  EXPECT_EQ(readAll(rom), original);
}

TEST(Cli, PatchOutputIsWrittenWholeOrNotAtAll) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", withTable(romOfLayout(1), kU, {1, 2, 3, 4, 5, 6}));
  const auto old = folder.write("old.ips", {'o', 'l', 'd'});
  const std::vector<std::string> patchTo{"patch", rom, "--region", "U", "9",       "9",
                                         "9",     "9", "9",        "9", "--force", "-o"};
  const auto withOutput = [&](const std::string& output) {
    auto arguments = patchTo;
    arguments.push_back(output);
    return arguments;
  };

  // Cut off part-way by the file-size limit: the old patch stays, and nothing is left behind.
  // The message goes to a pipe, which no file-size limit cuts.
  int message[2];
  ASSERT_EQ(::pipe(message), 0);
  const auto cut = runProgram(VELLMARK_CLI, withOutput(old), [&] {
    return ::dup2(message[1], STDERR_FILENO) == STDERR_FILENO && lowerFileSizeLimit(10);
  });
  ::close(message[1]);
  char said[256] = {};
  EXPECT_GT(::read(message[0], said, sizeof said - 1), 0);
  ::close(message[0]);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(said, "vellmark-cli: " + old + ": I/O error 27 (File too large).\n");
  EXPECT_EQ(readAll(old), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"old.ips", "rom.nes"}));

  // Replaced whole, keeping the replaced file's mode as cp does; a new file takes the umask's.
  using std::filesystem::perms;
  std::filesystem::permissions(old, perms::owner_read | perms::owner_write);
  const auto withUmask = [] {
    ::umask(027);
    return true;
  };
  const auto replaced = runProgram(VELLMARK_CLI, withOutput(old), withUmask);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(readAll(old).size(), 5u + 5u + 6u + 3u);
  EXPECT_EQ(std::filesystem::status(old).permissions(), perms::owner_read | perms::owner_write);
  const auto created = runProgram(VELLMARK_CLI, withOutput(folder.file("new.ips")), withUmask);
  EXPECT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(std::filesystem::status(folder.file("new.ips")).permissions(),
            perms::owner_read | perms::owner_write | perms::group_read);
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"new.ips", "old.ips", "rom.nes"}));

  // A new whole file takes the name: another hard link to the replaced patch keeps the old one.
  folder.write("old.ips", {'o', 'l', 'd'});
  std::filesystem::create_hard_link(old, folder.file("linked.ips"));
  const auto relinked = runProgram(VELLMARK_CLI, withOutput(old));
  EXPECT_EQ(relinked.status, 0) << relinked.err;
  EXPECT_EQ(readAll(old).size(), 5u + 5u + 6u + 3u);
  EXPECT_EQ(readAll(folder.file("linked.ips")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(std::filesystem::hard_link_count(old), 1u);
}

// A link is written through to the file it finally names, beside that file, and stays a link;
// a name for standard output is standard output.
TEST(Cli, PatchWritesThroughLinksAndNeverReplacesThem) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(2));
  const auto patches = folder.file("patches");
  std::filesystem::create_directory(patches);
  const auto old = folder.write("patches/old.ips", {'o', 'l', 'd'});
  const auto link = folder.file("link.ips");
  std::filesystem::create_symlink("patches/old.ips", link);
  const auto dangling = folder.file("dangling.ips");
  std::filesystem::create_symlink("patches/fresh.ips", dangling);
  const std::vector<std::string> times{"9", "9", "9", "9", "9", "9"};
  const auto patchTo = [&](const std::string& output, bool force) {
    std::vector<std::string> arguments{"patch", rom};
    arguments.insert(arguments.end(), times.begin(), times.end());
    arguments.insert(arguments.end(), {"-o", output});
    if (force) arguments.push_back("--force");
    return cli(arguments);
  };
  EXPECT_EQ(patchTo(link, false).status, 1);  // exists
  ASSERT_EQ(patchTo(link, true).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(readAll(old).size(), 5u + 5u + 6u + 3u);
  // A link to nothing is written through only when asked, as cp has it; so is one beside the ROM.
  const auto refused = patchTo(dangling, false);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vellmark-cli: " + dangling +
                             ": a link to a file that does not exist; give --force to write "
                             "through it\n");
  EXPECT_FALSE(std::filesystem::exists(folder.file("patches/fresh.ips")));
  std::filesystem::create_symlink("patches/beside.bps", folder.file("rom.bps"));
  const auto beside = cli({"patch", rom, "9", "9", "9", "9", "9", "9"});
  EXPECT_EQ(beside.status, 1);
  EXPECT_NE(beside.err.find("give --force"), std::string::npos) << beside.err;
  EXPECT_FALSE(std::filesystem::exists(folder.file("patches/beside.bps")));
  std::filesystem::remove(folder.file("rom.bps"));
  ASSERT_EQ(patchTo(dangling, true).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(readAll(folder.file("patches/fresh.ips")).size(), 5u + 5u + 6u + 3u);
  EXPECT_EQ(namesIn(folder),
            (std::vector<std::string>{"dangling.ips", "link.ips", "patches", "rom.nes"}));

  // Standard output, by its /dev name or a link to it, with or without --force.
  const auto toStdout = folder.file("stdout.ips");
  std::filesystem::create_symlink("/dev/stdout", toStdout);
  for (const auto& output : {std::string("/dev/stdout"), toStdout}) {
    SCOPED_TRACE(output);
    const auto result = cli({"patch", rom, "9", "9", "9", "9", "9", "9", "-o", output, "--force"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out.rfind("PATCH", 0), 0u);
  }
  EXPECT_TRUE(std::filesystem::is_symlink(toStdout));
  // Nothing is made among the devices.
  const auto result = cli({"patch", rom, "9", "9", "9", "9", "9", "9", "-o", "/dev/vellmark-test"});
  EXPECT_EQ(result.status, 2);
  EXPECT_FALSE(std::filesystem::exists("/dev/vellmark-test"));
}

// Any name the system takes for the patch works, however close to the longest path.
TEST(Cli, PatchTakesThePathsTheSystemTakes) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(3));
  // A short name in a folder as deep as a path allows: a temporary name beside it by its full
  // path would be longer than any path.
  const std::string name = "p.ips";
  const std::size_t longest = 4095 - 1;  // PATH_MAX, less its terminating zero
  std::string deep = folder.path().string();
  while (deep.size() < longest - name.size() - 1) {
    const std::size_t room = longest - name.size() - 1 - deep.size() - 1;
    deep += "/" + std::string(room > 250 ? 200 : room, 'd');
    ASSERT_TRUE(std::filesystem::create_directory(deep)) << deep.size();
  }
  const std::string output = deep + "/" + name;
  ASSERT_EQ(output.size(), longest);
  const auto result = cli({"patch", rom, "9", "9", "9", "9", "9", "9", "-o", output});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readAll(output).size(), 5u + 5u + 6u + 3u);
}

}  // namespace

// A FIFO and a character device, for the shared suite's test of what is no file.
std::vector<cli_program::NotAFile> cli_program::systemsNotAFiles(const TempFolder& folder) {
  const auto fifo = folder.file("fifo");
  EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto device = fullDevice(folder);
  return {{fifo, [fifo] { EXPECT_TRUE(std::filesystem::is_fifo(fifo)); }},
          {device, [device] { EXPECT_TRUE(std::filesystem::is_character_file(device)); }}};
}

namespace {

TEST(Cli, PatchToStandardOutputButNeverToATerminal) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", withTable(romOfLayout(1), kE, {1, 2, 3, 4, 5, 6}));
  const std::vector<std::string> arguments{"patch", rom, "--region", "E", "1",  "2",
                                           "3",     "4", "5",        "7", "-o", "-"};
  const auto piped = cli(arguments);
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, std::string("PATCH\x00\x23\x26\x00\x01\x07"
                                   "EOF",
                                   14));

  const auto onTerminal = runProgram(VELLMARK_CLI, arguments, [] {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    return terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0 &&
           onto(::ptsname(terminal), O_RDWR | O_NOCTTY, STDOUT_FILENO);
  });
  EXPECT_EQ(onTerminal.status, 2);
  EXPECT_NE(onTerminal.err.find("terminal"), std::string::npos) << onTerminal.err;
}

// The ROM by another of its names is the ROM still, a hard link or a symbolic one: nothing is
// printed into it. A patch named /dev/stderr would go into the ROM that standard error is: it is
// refused, and not a word of the refusal goes in either.
TEST(Cli, NothingIsPrintedIntoTheRomByAnotherOfItsNames) {
  TempFolder folder;
  const Bytes original = romOfLayout(5);
  const auto rom = folder.write("rom.nes", original);
  const auto hard = folder.file("hard.nes");
  std::filesystem::create_hard_link(rom, hard);
  const auto soft = folder.file("soft.nes");
  std::filesystem::create_symlink(rom, soft);
  const struct {
    std::vector<std::string> arguments;
    int stream;
    std::string err;
  } cases[] = {
      {{"show", hard},
       STDOUT_FILENO,
       "vellmark-cli: standard output is the ROM itself; redirect it elsewhere\n"},
      {{"info", soft},
       STDOUT_FILENO,
       "vellmark-cli: standard output is " + soft + ", a file to report; redirect it elsewhere\n"},
      {{"patch", hard, "1", "2", "3", "4", "5", "6", "-o", "/dev/stderr"}, STDERR_FILENO, ""},
      {{"set", soft, "1", "2", "3"}, STDERR_FILENO, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments[1]);
    const auto result = runProgram(VELLMARK_CLI, c.arguments,
                                   [&] { return onto(rom, O_WRONLY | O_APPEND, c.stream); });
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(readAll(rom), original);
  }
}

// A write of the table that the file-size limit stops part-way puts back what was there: the
// bytes of a ROM, or the end of a file that was shorter; and says so.
TEST(Cli, WritesPastTheFileSizeLimitArePutBackAndSaySo) {
  const struct {
    const char* what;
    Bytes rom;
    rlim_t limit;
  } cases[] = {
      {"a ROM, cut after three bytes of its table", romOfLayout(4), kU + 3},
      {"an empty file, lengthened to two bytes of it", {}, kU + 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const auto rom = folder.write("rom.nes", c.rom);
    const auto result = runProgram(
        VELLMARK_CLI, {"set", rom, "--any-file", "--region", "U", "1", "2", "3", "4", "5", "6"},
        [&] { return lowerFileSizeLimit(c.limit); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: " + rom +
                              ": I/O error 27 (File too large); the ROM was put back as it was.\n");
    EXPECT_EQ(readAll(rom), c.rom);
  }
}

// A closed standard descriptor is the lowest free one: a ROM opened on it would receive what
// the program prints there, or be read as its input.
TEST(Cli, NoRomEverLandsOnAClosedStandardDescriptor) {
  TempFolder folder;
  const Bytes original = withTable(romOfLayout(3), kU, {1, 2, 3, 4, 5, 6});
  const auto rom = folder.write("rom.nes", original);
  const auto fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const auto closing = [](std::vector<int> fds) {
    return [fds] {
      for (int fd : fds) ::close(fd);
      return true;
    };
  };

  // The refusal of a ROM that is no file must not go into that ROM.
  const auto set =
      runProgram(VELLMARK_CLI, {"set", fifo, "1", "2", "3", "4", "5", "6"}, closing({2}));
  EXPECT_EQ(set.status, 2);
  char leaked[64];
  EXPECT_LE(::read(reader, leaked, sizeof leaked), 0);  // nothing went in
  ::close(reader);

  // What is printed to a closed standard output is lost: that fails, as in coreutils.
  for (const auto& printing : std::vector<std::vector<std::string>>{
           {"show", rom, "--region", "U"},
           {"show", rom, "--values", "--region", "U"},
           {"--help"},
           {"--version"},
           {"patch", rom, "--region", "U", "1", "2", "3", "4", "5", "6", "-o", "-"}}) {
    SCOPED_TRACE(printing.front());
    const auto printed = runProgram(VELLMARK_CLI, printing, closing({1}));
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.err, "vellmark-cli: standard output: I/O error 9 (Bad file descriptor).\n");
  }
  const auto all =
      runProgram(VELLMARK_CLI, {"set", rom, "--region", "U", "7", "7", "7", "7", "7", "7"},
                 closing({0, 1, 2}));
  EXPECT_EQ(all.status, 0);
  EXPECT_EQ(readAll(rom), withTable(original, kU, {7, 7, 7, 7, 7, 7}));
}

// A FIFO in the ROM's place answers at once, with no writer at its other end; the alarm ends a
// program that would wait for one.
TEST(Cli, AFifoAsTheRomIsRefusedAtOnce) {
  TempFolder folder;
  const auto fifo = folder.file("fifo.nes");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto alarmed = [] {
    ::alarm(10);
    return true;
  };
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  } cases[] = {
      {{"show", fifo}, 2, fifo + " is not a file; give a file name for the ROM"},
      {{"patch", fifo, "1", "2", "3", "4", "5", "6", "-o", "-"},
       2,
       fifo + " is not a file; give a file name for the ROM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    const auto result = runProgram(VELLMARK_CLI, c.arguments, alarmed);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, "vellmark-cli: " + c.err + "\n");
  }
}

// A device or a pipe would take the times and keep nothing, or give bytes no ROM holds: set and
// patch, in either format, refuse a ROM that is not a regular file, and change nothing.
TEST(Cli, SetAndPatchRefuseARomThatIsNotAFile) {
  TempFolder folder;
  std::vector<std::string> roms;
  for (const auto& [name, minor] : {std::pair{"null", 3}, std::pair{"zero", 5}}) {
    const auto node = folder.file(name);
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) roms.push_back(node);
  }
  roms.push_back(fullDevice(folder));
  roms.push_back(folder.file("fifo"));
  ASSERT_EQ(::mkfifo(roms.back().c_str(), 0600), 0);
  roms.push_back(folder.file("sub"));
  std::filesystem::create_directory(roms.back());
  const std::vector<std::string> times{"1", "2", "3", "4", "5", "6"};
  for (const auto& rom : roms) {
    for (const std::string output : {"", "out.ips", "out.bps"}) {
      SCOPED_TRACE(rom + (output.empty() ? " set" : " patch -o " + output));
      std::vector<std::string> arguments{output.empty() ? "set" : "patch", rom};
      arguments.insert(arguments.end(), times.begin(), times.end());
      if (!output.empty()) arguments.insert(arguments.end(), {"-o", folder.file(output)});
      const auto result = runProgram(VELLMARK_CLI, arguments, [] {
        ::alarm(10);  // a program that would wait on the pipe ends
        return true;
      });
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err,
                "vellmark-cli: " + rom + " is not a file; give a file name for the ROM\n");
    }
  }
  EXPECT_TRUE(std::filesystem::is_character_file(roms.front()));
  EXPECT_TRUE(std::filesystem::is_empty(folder.file("sub")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.ips")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("out.bps")));
}

#ifdef STRACE
// Where the file system has no RENAME_NOREPLACE (EINVAL), a patch still never replaces a file
// without --force.
TEST(Cli, PatchNeverReplacesWithoutRenameNoReplace) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(4));
  const auto patchFile = folder.file("new.ips");
  const auto run = [&] {
    return runProgram(STRACE,
                      {"-qq", "-o", "/dev/null", "-e", "inject=renameat2:error=EINVAL",
                       VELLMARK_CLI, "patch", rom, "9", "9", "9", "9", "9", "9", "-o", patchFile},
                      [] { return ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0; });
  };
  const auto created = run();
  EXPECT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(readAll(patchFile).size(), 5u + 5u + 6u + 3u);
  folder.write("new.ips", {'o', 'l', 'd'});
  const auto refused = run();
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vellmark-cli: " + patchFile + " exists; give --force to replace it\n");
  EXPECT_EQ(readAll(patchFile), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"new.ips", "rom.nes"}));
}

// A patch the disk could not make durable (fsync fails, as a failing disk or NFS reports it) is
// not put in place: the old patch stays, and no hidden file is left.
TEST(Cli, APatchTheDiskCouldNotKeepIsNotPutInPlace) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(4));
  const auto patchFile = folder.write("old.ips", {'o', 'l', 'd'});
  const auto result =
      runProgram(STRACE,
                 {"-qq", "-o", "/dev/null", "-e", "inject=fsync:error=EIO", VELLMARK_CLI, "patch",
                  rom, "9", "9", "9", "9", "9", "9", "-o", patchFile, "--force"},
                 [] { return ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0; });
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("I/O error 5 (Input/output error)."), std::string::npos) << result.err;
  EXPECT_EQ(readAll(patchFile), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"old.ips", "rom.nes"}));
}

// Failures the system reports that cannot be made for real here, injected into the calls on
// the ROM alone (opened from its folder, by its name there): rows of the table keep their
// messages, other numbers never borrow one, and the system's own words for them follow.
TEST(Cli, SystemErrorsShowTheirRowOrTheirOwnNumber) {
  const struct {
    const char* command;
    const char* injection;
    const char* message;
  } cases[] = {
      {"show", "openat:error=EPERM", "File access denied."},
      {"show", "openat:error=ENFILE", "Too many open files."},
      {"show", "openat:error=EMFILE", "Too many open files."},
      {"set", "pwrite64:error=EDQUOT", "Disk full."},
      {"set", "pwrite64:error=ENOSPC", "Disk full."},
      {"show", "read:error=EIO", "I/O error 5 (Input/output error)."},
      {"set", "pwrite64:error=EIO", "I/O error 5 (Input/output error)."},
      {"show", "openat:error=ESRCH", "I/O error 3 (No such process)."},
      {"show", "lseek:error=ENETDOWN", "I/O error 100 (Network is down)."},
      {"show", "openat:error=ENETUNREACH", "I/O error 101 (Network is unreachable)."},
      {"set", "lseek:error=ECONNABORTED", "I/O error 103 (Software caused connection abort)."},
      {"show", "openat:error=ENXIO", "I/O error 6 (No such device or address)."},
      // A late write error, reported only when the ROM is closed.
      {"set", "close:error=EIO", "I/O error 5 (Input/output error)."},
      {"set", "close:error=EDQUOT", "Disk full."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.injection);
    TempFolder folder;
    const Bytes original = romOfLayout(5);
    const auto rom = folder.write("rom.nes", original);
    std::vector<std::string> arguments{"-qq",
                                       "-o",
                                       "/dev/null",
                                       "-P",
                                       rom,
                                       "-P",
                                       folder.path().string(),
                                       "-e",
                                       std::string("inject=") + c.injection,
                                       VELLMARK_CLI,
                                       c.command,
                                       rom};
    if (std::string(c.command) == "set")
      arguments.insert(arguments.end(), {"1", "2", "3", "4", "5", "6"});
    const auto result = runProgram(STRACE, arguments, [] {
      return ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0;  // LeakSanitizer shuns ptrace
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "vellmark-cli: " + rom + ": " + c.message + "\n");
    EXPECT_EQ(result.out, "");
  }
}

// The table is written in one call; one that the file-size limit cuts short is followed by the
// rest, which fails, and what was there is put back. Where putting it back fails too, the
// message says that the ROM was partly written.
TEST(Cli, ATableThatCannotBePutBackIsSaidToBePartlyWritten) {
  TempFolder folder;
  const Bytes original = romOfLayout(6);
  const auto rom = folder.write("rom.nes", original);
  const auto result = runProgram(
      STRACE,
      {"-qq", "-o", "/dev/null", "-P", rom, "-e", "inject=pwrite64:error=EIO:when=3", VELLMARK_CLI,
       "set", rom, "1", "2", "3", "4", "5", "6"},
      [] {
        return ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1) == 0 && lowerFileSizeLimit(kU + 3);
      });
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "vellmark-cli: " + rom +
                            ": I/O error 27 (File too large); the ROM was partly written.\n");
  EXPECT_EQ(
      readAll(rom),
      withTable(original, kU, {1, 2, 3, original[kU + 3], original[kU + 4], original[kU + 5]}));
}

#endif

}  // namespace
