// Where a patch's name leads: through links, each followed as the kernel would for this user, to
// one of the program's own descriptors, or to a file that is replaced with what it carries.

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "cli/tests/folder_names.h"
#include "cli/tests/posix/link_cases.h"
#include "tests/support/rom_images.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

using cli_posix::onto;

using testing_support::Bytes;
using testing_support::readAll;
using testing_support::romOfLayout;
using testing_support::runProgram;
using testing_support::TempFolder;

const Bytes kOld{'o', 'l', 'd'};
// The patch of 9 at every level over a table of other times: a record of six bytes.
constexpr std::size_t kPatchSize = 5 + 5 + 6 + 3;

std::vector<std::string> patchTo(const std::string& rom, const std::string& output) {
  // Many of these names end in no format's extension.
  return {"patch", rom, "9", "9", "9", "9", "9", "9", "-o", output, "--force", "--format", "ips"};
}

// In a sticky folder that everyone may write to, a link another user planted is not followed,
// whatever fs.protected_symlinks says: it could lead root's patch over any file, or make one.
TEST(PatchTarget, ALinkPlantedInAStickyFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user are made as root";
  for (const auto& c : cli_posix::kLinkPlaces) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dangling ? ", dangling" : ""));
      TempFolder folder;
      const auto rom = folder.write("rom.nes", romOfLayout(3));
      const auto target = dangling ? folder.file("made.ips") : folder.write("target.ips", kOld);
      const auto shared = folder.file("shared");
      std::filesystem::create_directory(shared);
      ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
      ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
      const auto link = shared + "/patch.ips";
      std::filesystem::create_symlink(target, link);
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
      const auto result = runProgram(VELLMARK_CLI, patchTo(rom, link));
      EXPECT_TRUE(std::filesystem::is_symlink(link));
      if (c.followed) {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(readAll(target).size(), kPatchSize);
        continue;
      }
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "vellmark-cli: " + link + ": File access denied.\n");
      if (dangling)
        EXPECT_FALSE(std::filesystem::exists(target));
      else
        EXPECT_EQ(readAll(target), kOld);
    }
  }
}

// A loop of links, or more links than the system follows in one name (40), is refused with
// nothing changed; 40 are followed.
TEST(PatchTarget, TooManyLinksAreRefusedAndNothingChanges) {
  for (const int links : {2, 40, 41, 60}) {
    for (const bool loop : {false, true}) {
      if (loop && links == 40) continue;
      SCOPED_TRACE(std::to_string(links) + (loop ? " links in a loop" : " links to the patch"));
      TempFolder folder;
      const auto rom = folder.write("rom.nes", romOfLayout(3));
      folder.write("old.ips", kOld);
      cli_posix::chainOfLinks(folder, links, "old.ips", loop);
      const auto before = namesIn(folder);
      const auto result = runProgram(VELLMARK_CLI, patchTo(rom, folder.file("link0")));
      EXPECT_EQ(namesIn(folder), before);
      for (int i = 0; i < links; ++i)
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link" + std::to_string(i)))) << i;
      if (!loop && links <= 40) {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(readAll(folder.file("old.ips")).size(), kPatchSize);
        continue;
      }
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err,
                "vellmark-cli: " + folder.file("link0") + ": Too many levels of symbolic links.\n");
      EXPECT_EQ(readAll(folder.file("old.ips")), kOld);
    }
  }
}

// A name of one of the program's own descriptors is that stream: the patch is written to it, as
// to standard output, and the file behind it keeps what it had.
TEST(PatchTarget, ANameOfAnOwnDescriptorIsThatStream) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(3));
  const auto log = folder.write("log", {'l', 'i', 'n', 'e', '\n'});
  const struct {
    std::string output;
    int fd;
  } cases[] = {
      {"/dev/stderr", 2},
      {"/dev/fd/5", 5},
      {"/proc/self/fd/5", 5},
      {"/dev/fd/2", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const auto before = readAll(log);
    const auto result = runProgram(VELLMARK_CLI, patchTo(rom, c.output),
                                   [&] { return onto(log, O_WRONLY | O_APPEND, c.fd); });
    EXPECT_EQ(result.status, 0) << result.err;
    const auto after = readAll(log);
    ASSERT_EQ(after.size(), before.size() + kPatchSize);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + static_cast<long>(before.size())), before);
    EXPECT_EQ(std::string(after.begin() + static_cast<long>(before.size()),
                          after.begin() + static_cast<long>(before.size()) + 5),
              "PATCH");
  }
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"log", "rom.nes"}));

  // The checks of standard output hold for each of them.
  const auto onTerminal = runProgram(VELLMARK_CLI, patchTo(rom, "/dev/fd/5"), [] {
    // The terminal's other end kept open, off the descriptor its own end goes onto.
    const int terminal = ::fcntl(::posix_openpt(O_RDWR | O_NOCTTY), F_DUPFD, 10);
    return terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0 &&
           onto(::ptsname(terminal), O_RDWR | O_NOCTTY, 5);
  });
  EXPECT_EQ(onTerminal.status, 2);
  EXPECT_EQ(onTerminal.err,
            "vellmark-cli: will not write a patch to a terminal; redirect standard output\n");
  const Bytes original = readAll(rom);
  const auto intoRom = runProgram(VELLMARK_CLI, patchTo(rom, "/proc/self/fd/5"),
                                  [&] { return onto(rom, O_WRONLY | O_APPEND, 5); });
  EXPECT_EQ(intoRom.status, 2);
  EXPECT_EQ(intoRom.err, "vellmark-cli: the patch would go into the ROM itself\n");
  EXPECT_EQ(readAll(rom), original);
  // A descriptor the program does not hold is no stream, and no file is made for it.
  const auto closed = runProgram(VELLMARK_CLI, patchTo(rom, "/dev/fd/9"));
  EXPECT_EQ(closed.status, 2);
  EXPECT_EQ(closed.err, "vellmark-cli: /dev/fd/9 is not a file; give a file name for the patch\n");
}

// Device nodes are refused, and nothing is made among the system's devices, but /dev/shm is a file
// system like any other.
TEST(PatchTarget, DevicesAreRefusedButNotEveryNameUnderDev) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(3));
  std::string shared = "/dev/shm/vellmark-test-XXXXXX";
  if (!std::filesystem::is_directory("/dev/shm") || !::mkdtemp(shared.data()))
    GTEST_SKIP() << "no /dev/shm to write in";
  const auto created = runProgram(VELLMARK_CLI, patchTo(rom, shared + "/new.ips"));
  EXPECT_EQ(created.status, 0) << created.err;
  EXPECT_EQ(readAll(shared + "/new.ips").size(), kPatchSize);
  std::filesystem::remove_all(shared);
  for (const std::string output : {"/dev/null", "/dev/vellmark-test.ips"}) {
    SCOPED_TRACE(output);
    const auto refused = runProgram(VELLMARK_CLI, patchTo(rom, output));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err,
              "vellmark-cli: " + output + " is not a file; give a file name for the patch\n");
  }
  EXPECT_FALSE(std::filesystem::exists("/dev/vellmark-test.ips"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

std::string aclText(const std::string& path) {
  const acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
  if (!acl) return "none";
  char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
  const std::string result = text ? text : "none";
  ::acl_free(text);
  ::acl_free(acl);
  return result;
}

// The replaced patch's access control list and extended attributes stay, as cp --preserve keeps
// them; the group bits of its mode are the list's mask, and no wider.
TEST(PatchTarget, AReplacedPatchKeepsItsAclAndExtendedAttributes) {
  TempFolder folder;
  const auto rom = folder.write("rom.nes", romOfLayout(3));
  const auto patch = folder.write("old.ips", kOld);
  const std::string granted = "user::rw-,user:nobody:r--,group::rw-,mask::r--,other::---";
  const acl_t acl = ::acl_from_text(granted.c_str());
  ASSERT_NE(acl, nullptr);
  const bool listed = ::acl_set_file(patch.c_str(), ACL_TYPE_ACCESS, acl) == 0;
  ::acl_free(acl);
  const bool attributed = ::setxattr(patch.c_str(), "user.vellmark.note", "kept", 4, 0) == 0;
  if (!listed || !attributed) GTEST_SKIP() << "the file system keeps no ACL or user attributes";
  const std::string before = aclText(patch);

  const auto result = runProgram(VELLMARK_CLI, patchTo(rom, patch));
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(readAll(patch).size(), kPatchSize);
  EXPECT_EQ(aclText(patch), before);
  struct stat info {};
  ASSERT_EQ(::stat(patch.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);  // the group bits: the mask, r--
  char note[16] = {};
  EXPECT_EQ(::getxattr(patch.c_str(), "user.vellmark.note", note, sizeof note), 4);
  EXPECT_STREQ(note, "kept");
}

}  // namespace
