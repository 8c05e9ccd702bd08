// What only POSIX files show: their error numbers, devices and FIFOs, an unprivileged user, the
// descriptor limit, no lock and no inheritance.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/byte_file.h"
#include "platform/os/descriptor_reserve.h"
#include "platform/os/tests/byte_file_codes.h"
#include "tests/support/child_process.h"
#include "tests/support/descriptor_limit.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ByteFile;
using platform::EInOutError;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

using byte_file_codes::At;
using byte_file_codes::openCode;
using byte_file_codes::pendingCode;

// The folder being listed is itself open during the walk, so its own descriptor is counted too.
// The result is one higher than what the program holds, and only the difference between two calls
// means anything.
int openFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

TEST(ByteFile, FailuresCarryTheirCodes) {
  // Each case must get past the steps before the one it names. The empty file opens and seeks,
  // then has no byte to give; /dev/full seeks and reads normally and refuses only the write.
  const byte_file_codes::FailureCase cases[] = {
      {"missing file", [](auto& f) { return f.file("missing.bin"); }, At::Open, 2},
      {"missing folder", [](auto& f) { return f.file("no/such/rom.bin"); }, At::Open, 3},
      {"file used as a folder", [](auto& f) { return f.write("plain", {}) + "/rom.bin"; }, At::Open,
       3},
      {"name too long", [](auto& f) { return f.file(std::string(300, 'x')); }, At::Open, 3},
      {"folder chosen", [](auto& f) { return f.path().string(); }, At::Open, 5},
      {"pipe cannot be positioned",
       [](auto& f) {
         // The FIFO is opened for reading and writing, which on Linux does not wait for another
         // process at the far end. The open therefore succeeds and the seek is the first step that
         // can fail.
         const auto fifo = f.file("fifo");
         ::mkfifo(fifo.c_str(), 0600);
         return fifo;
       },
       At::Seek, platform::systemErrorCode(ESPIPE)},
      {"empty file", [](auto& f) { return f.write("empty.bin", {}); }, At::Read, 100},
      {"full disk", [](auto&) { return std::string("/dev/full"); }, At::Write, 101},
  };
  byte_file_codes::expectFirstFailures(cases);
}

// Opened only to read, each opens at once, and the state tells it from a file of bytes.
TEST(ByteFile, StateTellsDevicesPipesAndFoldersFromFiles) {
  TempFolder folder;
  const auto fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto device = folder.file("zero");
  // Making a device node takes privilege. Without it the system's own device stands in, so the
  // loop still covers a character device.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) device = "/dev/zero";
  for (const auto& path : {fifo, device, folder.path().string()}) {
    SCOPED_TRACE(path);
    ByteFile file;
    file.assign(path);
    // Read-only access is needed for the folder, which cannot be opened for writing. A plain
    // blocking open of the FIFO would wait here for a writer, so reaching the next line is part of
    // what is tested.
    file.reset(platform::file_backend::Access::ReadOnly);
    ASSERT_EQ(pendingCode(file), 0);
    EXPECT_FALSE(file.state().regular);
    // True for the first path alone: the device and the folder must be neither regular nor a pipe.
    EXPECT_EQ(file.state().pipe, path == fifo);
    EXPECT_EQ(pendingCode(file), 0);
  }
}

TEST(ByteFile, AFailedOpenCreatesNothing) {
  TempFolder folder;
  ByteFile file;
  EXPECT_EQ(openCode(file, folder.file("missing.bin")), 2);
  EXPECT_FALSE(std::filesystem::exists(folder.file("missing.bin")));
}

TEST(ByteFile, ReadOnlyFileIsRefusedToAnUnprivilegedUser) {
  TempFolder folder;
  // The other user must be able to pass through the folder. Otherwise the open would be refused
  // because of the folder, and the test would pass without the file's own permissions mattering.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const auto path = folder.write("readonly.bin", {1, 2, 3});
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  // Root is not held back by permission bits, so the open has to run as a user who is.
  const int code = testing_support::runUnprivileged([&] {
    ByteFile file;
    return openCode(file, path);
  });
  EXPECT_EQ(code, 5);
  EXPECT_EQ(readAll(path), (Bytes{1, 2, 3}));
}

TEST(ByteFile, NoDescriptorLeftIsTooManyOpenFiles) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1});
  // The limit belongs to the whole process, so it is lowered in a child and the test runner keeps
  // its own.
  const int code = testing_support::runInChild([&] {
    rlimit usual{};
    ::getrlimit(RLIMIT_NOFILE, &usual);
    const int probe = ::open("/dev/null", O_RDONLY);  // the lowest free descriptor
    // The limit is one above the highest number allowed. If 0 to 2 are in use, the probe gets 3,
    // and a limit of 3 leaves no number for a new file.
    const rlimit none{static_cast<rlim_t>(probe), usual.rlim_max};
    ::close(probe);
    // 254 cannot be mistaken for the expected 4, so a limit that could not be set shows as a
    // failure of the setup.
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 254;
    ByteFile file;
    file.assign(path);
    file.reset();
    // Room again before reporting: the sanitizers' runtime needs descriptors of its own.
    ::setrlimit(RLIMIT_NOFILE, &usual);
    // The failed open's code stays pending in the file until it is checked, so it survives raising
    // the limit.
    return pendingCode(file);
  });
  EXPECT_EQ(code, 4);
}

// A program that asks for descriptors to be kept free gets a failed open rather than a file that
// took the last of them; the open that leaves them free succeeds and leaves them so.
TEST(ByteFile, AnOpenLeavesTheDescriptorsTheProcessKeepsFree) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1});
  const int outcome = testing_support::runInChild([&] {
    platform::keepDescriptorsFree(3);
    ByteFile file;
    file.assign(path);
    int tooFew = 0, enough = 0, leftFree = 0;
    bool openedAtTooFew = false;
    {
      // With three free, opening the file would leave two, fewer than the three asked for, so the
      // open must fail with 4. With four free, as below, it leaves exactly three.
      const testing_support::DescriptorLimit limit(3);
      file.reset();
      openedAtTooFew = file.isOpen();
      tooFew = pendingCode(file);
    }
    {
      const testing_support::DescriptorLimit limit(4);
      // The name stays bound after the failed open, so the same file is opened again without
      // another assign.
      file.reset();
      enough = pendingCode(file);
      // Counted while the file is still open and the limit still holds, so the file's own
      // descriptor is already taken off.
      leftFree = testing_support::freeDescriptors();
    }
    if (openedAtTooFew || tooFew != 4) return 1;
    return enough == 0 && leftFree == 3 ? 0 : 2;
  });
  EXPECT_EQ(outcome, 0) << "1: opened with too few left free; 2: failed with enough free";
}

// The reserve's descriptors are free for whatever needs them between release() and restore().
TEST(DescriptorReserve, ReleaseGivesItsDescriptorsBackAndRestoreTakesThemAgain) {
  const int outcome = testing_support::runInChild([] {
    platform::DescriptorReserve reserve(2);
    if (!reserve.complete()) return 1;
    // Set after the reserve has taken its two, so that nothing else is free: the two counted after
    // release() can only be the reserve's, and restore() must bring the count back to 0.
    const testing_support::DescriptorLimit limit(0);
    reserve.release();
    const int whileReleased = testing_support::freeDescriptors();
    reserve.restore();
    const int restored = testing_support::freeDescriptors();
    return whileReleased == 2 && restored == 0 && reserve.complete() ? 0 : 2;
  });
  EXPECT_EQ(outcome, 0);
}

// The ROM stays the program's own: no program it starts (a file dialog's helper, say) inherits it.
TEST(ByteFile, TheOpenFileIsNotInheritedByProgramsStarted) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1, 2, 3});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  int flags = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    // A link that cannot be read gives an empty path, which matches nothing and is passed over.
    // The kernel reports the resolved path, so the comparison relies on the folder's path holding
    // no symbolic link.
    if (std::filesystem::read_symlink(entry.path(), error) != path) continue;
    // The entry's name is the descriptor's number. Without a match the flags stay -1, which the
    // assertion below catches.
    flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
  }
  ASSERT_GE(flags, 0) << "the open file was not found among the descriptors";
  EXPECT_TRUE(flags & FD_CLOEXEC);
}

TEST(ByteFile, OpenTakesNoLock) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1, 2, 3});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  // An flock belongs to the open and not to the process, so one taken by ByteFile would conflict
  // even here. LOCK_NB makes that an error instead of an endless wait.
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  struct flock record {};
  record.l_type = F_WRLCK;
  record.l_whence = SEEK_SET;
  EXPECT_EQ(::fcntl(other, F_GETLK, &record), 0);
  EXPECT_EQ(record.l_type, F_UNLCK);  // no record lock held by anyone
  ::close(other);
}

TEST(ByteFile, RebindingReleasesTheEarlierFile) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  const int before = openFiles();
  // Each round assigns and opens again. If assign kept the earlier descriptor, the count would
  // grow by one a round, 200 in all.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(openCode(file, path), 0);
  EXPECT_EQ(openFiles(), before);
  file.assign(path);
  EXPECT_FALSE(file.isOpen());
  // Binding a name closes the old file without opening the new one, hence one descriptor fewer.
  EXPECT_EQ(openFiles(), before - 1);
}

}  // namespace
