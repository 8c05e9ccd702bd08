// The Windows file backend against Windows semantics as the system (or Wine) gives them.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/exceptions.h"
#include "platform/os/byte_file.h"
#include "platform/os/tests/byte_file_codes.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::ByteFile;
using platform::EInOutError;
using testing_support::Bytes;
using testing_support::fromUtf8;
using testing_support::readAll;
using testing_support::TempFolder;

using byte_file_codes::openCode;
using byte_file_codes::pendingCode;

TEST(ByteFileWindows, FailuresCarryWindowsErrorNumbers) {
  TempFolder folder;
  const auto readOnly = folder.write("readonly.bin", {1, 2, 3});
  ASSERT_TRUE(SetFileAttributesW(fromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
  const auto held = folder.write("held.bin", {1, 2, 3});
  // Another program holding the file open without sharing it.
  const HANDLE holder = CreateFileW(fromUtf8(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  // Codes 2, 3 and 5 have messages of their own; 32, the Windows sharing violation, shows the
  // general wording with the number in it.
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ByteFile file;
    file.assign(c.path);
    file.reset();
    try {
      file.check();
      // Reached only when check() raised nothing, which means the open went through.
      ADD_FAILURE() << "opened";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.errorCode(), c.code);
      EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_FALSE(file.isOpen());
  }
  // Held until every case has run, since closing it earlier would end the sharing conflict that
  // the last case needs.
  CloseHandle(holder);
  // Windows does not delete a file while it has the read-only attribute, so it is cleared before
  // the folder goes.
  SetFileAttributesW(fromUtf8(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(readAll(readOnly), (Bytes{1, 2, 3}));
}

TEST(ByteFileWindows, StateTellsADeviceFromAFile) {
  ByteFile device;
  // Windows takes this name for the null device, not for a file in the current folder.
  device.assign("NUL");
  device.reset(platform::file_backend::Access::ReadOnly);
  ASSERT_EQ(pendingCode(device), 0);
  EXPECT_FALSE(device.state().regular);
  EXPECT_EQ(pendingCode(device), 0);
  TempFolder folder;
  // Declared after the folder and so destroyed before it: Windows may refuse to remove a folder
  // while a file in it is open.
  ByteFile file;
  ASSERT_EQ(openCode(file, folder.write("rom.bin", {1, 2, 3})), 0);
  EXPECT_TRUE(file.state().regular);
}

TEST(ByteFileWindows, ANameWithNonAsciiCharactersOpens) {
  TempFolder folder;
  const auto path = folder.write("M\xC3\xA4rble \xE3\x83\x9E\xE3\x83\xBC\xE3\x83\x96.nes", {42});
  // Shows that the file exists under the wide form of the name, so a failure of the open below
  // would lie in how ByteFile handles the UTF-8 path.
  ASSERT_TRUE(std::filesystem::exists(fromUtf8(path)));
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  std::uint8_t byte = 0;
  // No seek comes first: a file just opened stands at its first byte.
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 0);
  EXPECT_EQ(byte, 42);
}

// The open file cannot be deleted or renamed over, but the folder its name passes through may be
// moved, where the system lets it, and another file put at the name: writing would miss the name.
TEST(ByteFileWindows, TheNameMustStillLeadToTheOpenFile) {
  TempFolder folder;
  const auto path = folder.file("roms\\rom.nes");
  std::filesystem::create_directory(fromUtf8(folder.file("roms")));
  folder.write("roms\\rom.nes", {1, 2, 3});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  file.checkNamed();
  EXPECT_EQ(pendingCode(file), 0);
  // Windows may refuse to rename a folder while a file inside it is open. The name then cannot be
  // led elsewhere, and the rest of the test has nothing to show.
  if (!MoveFileW(fromUtf8(folder.file("roms")).c_str(), fromUtf8(folder.file("moved")).c_str()))
    GTEST_SKIP() << "the system keeps the open file's folder in place: " << GetLastError();
  // The file is still open, now under the moved folder, so only looking up the name again can show
  // that it leads nowhere.
  file.checkNamed();
  EXPECT_EQ(pendingCode(file), 2);  // no file at the name
  std::filesystem::create_directory(fromUtf8(folder.file("roms")));
  // The new file has the same name and the same three-byte length, so neither can tell it from the
  // open one.
  folder.write("roms\\rom.nes", {4, 5, 6});
  file.checkNamed();
  EXPECT_EQ(pendingCode(file), 2);  // another file at the name
  // The file now at the name keeps its own bytes.
  EXPECT_EQ(readAll(path), (Bytes{4, 5, 6}));
  // The failed checks leave the moved file open and able to give its state.
  EXPECT_TRUE(file.state().regular);
}

}  // namespace
