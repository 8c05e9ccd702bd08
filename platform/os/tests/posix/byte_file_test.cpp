#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"
#include "platform/os/byte_file.h"
#include "platform/os/tests/byte_file_codes.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ByteFile;
using platform::EInOutError;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

using byte_file_codes::openCode;
using byte_file_codes::pendingCode;

int openFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

TEST(ByteFile, FailuresCarryTheirCodes) {
  enum class At { Open, Seek, Read, Write };
  struct Case {
    const char* what;
    std::function<std::string(const TempFolder&)> path;
    At at;
    int code;
  };
  const Case cases[] = {
      {"missing file", [](auto& f) { return f.file("missing.bin"); }, At::Open, 2},
      {"missing folder", [](auto& f) { return f.file("no/such/rom.bin"); }, At::Open, 3},
      {"file used as a folder", [](auto& f) { return f.write("plain", {}) + "/rom.bin"; }, At::Open,
       3},
      {"name too long", [](auto& f) { return f.file(std::string(300, 'x')); }, At::Open, 3},
      {"folder chosen", [](auto& f) { return f.path().string(); }, At::Open, 5},
      {"pipe cannot be positioned",
       [](auto& f) {
         const auto fifo = f.file("fifo");
         ::mkfifo(fifo.c_str(), 0600);
         return fifo;
       },
       At::Seek, platform::systemErrorCode(ESPIPE)},
      {"empty file", [](auto& f) { return f.write("empty.bin", {}); }, At::Read, 100},
      {"full disk", [](auto&) { return std::string("/dev/full"); }, At::Write, 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    ByteFile file;
    const int opened = openCode(file, c.path(folder));
    if (c.at == At::Open) {
      EXPECT_EQ(opened, c.code);
      EXPECT_FALSE(file.isOpen());
      continue;
    }
    ASSERT_EQ(opened, 0);
    file.seek(0);
    if (c.at == At::Seek) {
      EXPECT_EQ(pendingCode(file), c.code);
      continue;
    }
    ASSERT_EQ(pendingCode(file), 0);
    std::uint8_t byte = 0;
    if (c.at == At::Read) file.read(byte);
    if (c.at == At::Write) file.write(byte);
    EXPECT_EQ(pendingCode(file), c.code);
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
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  const auto path = folder.write("readonly.bin", {1, 2, 3});
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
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
  const int code = testing_support::runInChild([&] {
    rlimit usual{};
    ::getrlimit(RLIMIT_NOFILE, &usual);
    const int probe = ::open("/dev/null", O_RDONLY);  // the lowest free descriptor
    const rlimit none{static_cast<rlim_t>(probe), usual.rlim_max};
    ::close(probe);
    if (::setrlimit(RLIMIT_NOFILE, &none) != 0) return 254;
    ByteFile file;
    file.assign(path);
    file.reset();
    // Room again before reporting: the sanitizers' runtime needs descriptors of its own.
    ::setrlimit(RLIMIT_NOFILE, &usual);
    return pendingCode(file);
  });
  EXPECT_EQ(code, 4);
}

TEST(ByteFile, OpenTakesNoLock) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1, 2, 3});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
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
  for (int i = 0; i < 200; ++i) ASSERT_EQ(openCode(file, path), 0);
  EXPECT_EQ(openFiles(), before);
  file.assign(path);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(openFiles(), before - 1);
}

}  // namespace
