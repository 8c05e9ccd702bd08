// Where the ROM's name leads, for every command: through links, each followed as a patch's name
// is, never through one that another user planted, and never to a file the kernel makes up.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/tests/cli_program.h"
#include "cli/tests/folder_names.h"
#include "cli/tests/posix/link_cases.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using cli_posix::onto;

using cli_program::cli;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::romOfLayout;
using testing_support::runProgram;
using testing_support::TempFolder;
using testing_support::withTable;

constexpr std::size_t kU = testing_support::kTableOffsetU;

// Every command on the ROM: those that read it, and those that would write it.
std::vector<std::vector<std::string>> everyCommand(const std::string& rom,
                                                   const TempFolder& folder) {
  return {
      {"show", rom},
      {"info", rom},
      {"set", rom, "--region", "U", "9", "9", "9", "9", "9", "9"},
      {"set", rom, "--any-file", "--region", "U", "9", "9", "9", "9", "9", "9"},
      {"patch", rom, "--region", "U", "9", "9", "9", "9", "9", "9", "-o", folder.file("edit.bps")}};
}

// In a sticky folder that everyone may write to, a link another user planted is not followed,
// whatever fs.protected_symlinks says: through it, root's set would write into any file.
TEST(RomName, ALinkPlantedInAStickyFolderIsRefusedByEveryCommand) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user are made as root";
  for (const auto& c : cli_posix::kLinkPlaces) {
    TempFolder folder;
    const Bytes original = romOfLayout(3);
    const auto secret = folder.write("secret.nes", original);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const auto shared = folder.file("shared");
    std::filesystem::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    // The planted link may stand for the ROM itself, or for a folder on the way to it.
    for (const bool onTheWay : {false, true}) {
      const auto link = shared + (onTheWay ? "/here" : "/rom.nes");
      std::filesystem::create_symlink(onTheWay ? folder.path().string() : secret, link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      const auto rom = onTheWay ? link + "/secret.nes" : link;
      for (const auto& arguments : everyCommand(rom, folder)) {
        SCOPED_TRACE(std::string(c.what) + (onTheWay ? ", on the way: " : ": ") +
                     arguments.front() + " " + arguments.back());
        const auto result = cli(arguments);
        EXPECT_EQ(result.status, c.followed ? 0 : 1) << result.err;
        if (!c.followed) {
          EXPECT_EQ(result.err, "vellmark-cli: " + rom + ": File access denied.\n");
          EXPECT_EQ(result.out, "");
        }
        std::filesystem::remove(folder.file("edit.bps"));
      }
      EXPECT_EQ(readAll(secret),
                c.followed ? withTable(original, kU, {9, 9, 9, 9, 9, 9}) : original);
      std::filesystem::remove(link);
      folder.write("secret.nes", original);
    }
  }
}

// A loop of links, or more links than the system follows in one name (40), is refused by every
// command, and nothing changes; 40 are followed.
TEST(RomName, TooManyLinksAreRefused) {
  for (const int links : {2, 40, 41}) {
    for (const bool loop : {false, true}) {
      if (loop && links == 40) continue;
      TempFolder folder;
      const Bytes original = romOfLayout(4);
      folder.write("rom.nes", original);
      cli_posix::chainOfLinks(folder, links, "rom.nes", loop);
      const auto names = namesIn(folder);
      const bool followed = !loop && links <= 40;
      for (const auto& arguments : everyCommand(folder.file("link0"), folder)) {
        SCOPED_TRACE(std::to_string(links) + (loop ? " links in a loop: " : " links: ") +
                     arguments.front() + " " + arguments.back());
        const auto result = cli(arguments);
        EXPECT_EQ(result.status, followed ? 0 : 1) << result.err;
        if (!followed) {
          EXPECT_EQ(result.err, "vellmark-cli: " + folder.file("link0") +
                                    ": Too many levels of symbolic links.\n");
        }
        std::filesystem::remove(folder.file("edit.bps"));
      }
      EXPECT_EQ(namesIn(folder), names);
      EXPECT_EQ(readAll(folder.file("rom.nes")),
                followed ? withTable(original, kU, {9, 9, 9, 9, 9, 9}) : original);
    }
  }
}

// A file of /proc or /sys is the kernel's: writing it renames the process or changes the kernel,
// and reading it gives what the kernel makes up. No command takes it as a ROM, --any-file or not.
// The kernel's links there still lead to the files they name.
TEST(RomName, AFileTheKernelMakesUpIsNoRom) {
  TempFolder folder;
  std::vector<std::string> names{"/proc/self/comm", "/proc/self/status", "/proc/self/fd"};
  if (std::filesystem::exists("/sys/kernel/uevent_seqnum"))
    names.push_back("/sys/kernel/uevent_seqnum");
  for (const auto& name : names) {
    auto commands = everyCommand(name, folder);
    commands.push_back({"patch", name, "--any-file", "--region", "U", "9", "9", "9", "9", "9", "9",
                        "-o", "-", "--format", "bps"});
    for (const auto& arguments : commands) {
      SCOPED_TRACE(arguments.front() + " " + arguments.back());
      const auto result = cli(arguments, cli_program::Output::bytes);
      EXPECT_EQ(result.status, 2);
      EXPECT_EQ(result.err,
                "vellmark-cli: " + name + " is not a file; give " +
                    (arguments.front() == "info" ? "a ROM file\n" : "a file name for the ROM\n"));
      EXPECT_EQ(result.out, "");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(folder.file("edit.bps")));

  const auto rom = folder.write("rom.nes", withTable(romOfLayout(5), kU, {1, 2, 3, 4, 5, 6}));
  for (const std::string held : {"/proc/self/fd/5", "/dev/fd/5"}) {
    SCOPED_TRACE(held);
    const auto shown = runProgram(VELLMARK_CLI, {"show", held, "--values"},
                                  [&] { return onto(rom, O_RDONLY, 5); });
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "1 2 3 4 5 6\n");
    // No patch can be made beside a descriptor's name: the user is asked for one.
    const auto beside = runProgram(VELLMARK_CLI, {"patch", held, "9", "9", "9", "9", "9", "9"},
                                   [&] { return onto(rom, O_RDONLY, 5); });
    EXPECT_EQ(beside.status, 2);
    EXPECT_EQ(beside.err,
              "vellmark-cli: " + held + ".bps is not a file; give the patch's name with -o\n");
  }
}

}  // namespace
