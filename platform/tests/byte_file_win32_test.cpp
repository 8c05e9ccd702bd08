// The Windows file backend against Windows semantics as the system (or Wine) gives them.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/byte_file.h"
#include "platform/exceptions.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ByteFile;
using platform::EInOutError;
using testing_support::Bytes;
using testing_support::fromUtf8;
using testing_support::readAll;
using testing_support::TempFolder;

// Turns what check() throws into a number to compare, 0 when it throws nothing.
int pendingCode(ByteFile& file) {
  try {
    file.check();
    return 0;
  } catch (const EInOutError& error) {
    return error.errorCode();
  }
}

// The code of a failed open shows up only in check(), so it is fetched right after reset().
int openCode(ByteFile& file, const std::string& path) {
  file.assign(path);
  file.reset();
  return pendingCode(file);
}

TEST(ByteFileWindows, FailuresCarryWindowsErrorNumbers) {
  TempFolder folder;
  const auto readOnly = folder.write("readonly.bin", {1, 2, 3});
  // Reading alone would still be allowed with this attribute; the expected code 5 shows that
  // reset() asks for more than that.
  ASSERT_TRUE(SetFileAttributesW(fromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  const auto held = folder.write("held.bin", {1, 2, 3});
  // Another program holding the file open without sharing it.
  const HANDLE holder = CreateFileW(fromUtf8(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // Codes 2, 3 and 5 have messages of their own, while 32, the sharing violation, shows the
  // general text with its number.
  const struct {
    const char* what;
    std::string path;
    int code;
    const char* message;
  } cases[] = {
      {"missing file", folder.file("missing.bin"), 2, "File not found"},
      {"missing folder", folder.file("no\\such\\rom.bin"), 3, "Invalid filename"},
      {"read-only attribute", readOnly, 5, "File access denied"},
      {"folder chosen", testing_support::toUtf8(folder.path()), 5, "File access denied"},
      {"held without sharing", held, 32, "I/O error 32"},
  };
  // Each case gets a new ByteFile, so no error or open handle carries over from the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteFile file;
    file.assign(c.path);
    file.reset();
    try {
      file.check();
      ADD_FAILURE() << "opened";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.errorCode(), c.code);
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_FALSE(file.isOpen());
  }
  // The holder stays open through the whole loop, since the sharing violation lasts only as long
  // as its handle.
  CloseHandle(holder);
  // Windows refuses to delete a file with the read-only attribute, so it is cleared before the
  // test ends.
  SetFileAttributesW(fromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  // The refused open must not have changed the contents.
  EXPECT_EQ(readAll(readOnly), (Bytes{1, 2, 3}));
}

TEST(ByteFileWindows, TheSameFileOpensTwiceSinceBothOpensShare) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {10, 20, 30});
  ByteFile first, second;
  ASSERT_EQ(openCode(first, path), 0);
  EXPECT_EQ(openCode(second, path), 0);
  // Offset 1 holds 20 at first. The second object replaces it with 99, and the first, opened
  // before the write, must read 99.
  second.seek(1);
  second.write(99);
  EXPECT_EQ(pendingCode(second), 0);
  std::uint8_t byte = 0;
  first.seek(1);
  first.read(byte);
  EXPECT_EQ(pendingCode(first), 0);
  EXPECT_EQ(byte, 99);  // nothing is buffered on either side
}

TEST(ByteFileWindows, ReadingPastTheEndIsCode100AndWritingThereLengthens) {
  TempFolder folder;
  const auto path = folder.write("short.bin", {1, 2});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  // Moving far beyond the two bytes is no error in itself; only the read that follows fails.
  file.seek(9022);
  EXPECT_EQ(pendingCode(file), 0);
  std::uint8_t byte = 0;
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 100);
  // Seeks again so that the write lands at 9022 whatever the failed read did to the position. One
  // byte there makes the length 9022 + 1 = 9023.
  file.seek(9022);
  file.write(7);
  EXPECT_EQ(pendingCode(file), 0);
  EXPECT_EQ(std::filesystem::file_size(fromUtf8(path)), 9023u);
}

TEST(ByteFileWindows, WithNoOpenFileEveryOperationIsCode103) {
  ByteFile file;
  std::uint8_t byte = 0;
  // No name was assigned and nothing opened. The code is fetched after each operation, so each one
  // is seen to fail by itself.
  file.seek(0);
  EXPECT_EQ(pendingCode(file), 103);
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 103);
  file.write(byte);
  EXPECT_EQ(pendingCode(file), 103);
}

TEST(ByteFileWindows, ANameWithNonAsciiCharactersOpens) {
  TempFolder folder;
  // The name is given as UTF-8 bytes, with characters of two and three bytes.
  const auto path = folder.write("M\xC3\xA4rble \xE3\x83\x9E\xE3\x83\xBC\xE3\x83\x96.nes", {42});
  // Checks the name on disk first, so that a failure below points to ByteFile and not to the
  // helper that wrote the file.
  ASSERT_TRUE(std::filesystem::exists(fromUtf8(path)));
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  std::uint8_t byte = 0;
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 0);
  EXPECT_EQ(byte, 42);
}

}  // namespace
