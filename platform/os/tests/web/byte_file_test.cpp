// What only the browser's file layer shows: the failures of paths under Node, where its tests
// run, and a file chosen through an <input type=file>, which the page cannot write to: the
// writes of one moment are offered as one download of the whole file under the file's own name.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/os/byte_file.h"
#include "platform/os/tests/byte_file_codes.h"
#include "platform/os/web/chosen_files.h"
#include "tests/support/temp_folder.h"

namespace {

using byte_file_codes::At;
using byte_file_codes::openCode;
using byte_file_codes::pendingCode;
using platform::ByteFile;
using testing_support::Bytes;
using testing_support::TempFolder;

// clang-format off
// A File as the browser's file chooser gives it (Node's own File), taken as the chooser takes
// it; the name the program opens it by.
EM_JS(void, chooseFile, (const char* name, const std::uint8_t* bytes, int size, char* chosen), {
  const File = globalThis.File || require('buffer').File;
  const file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name));
  stringToUTF8(Module['vellmarkFiles'].choose(file), chosen, 256);
});
// The downloads the page offers, kept instead of handed to a browser that Node does not have.
EM_JS(void, keepDownloads, (), {
  Module.keptDownloads = [];
  Module['vellmarkFiles'].offerDownload = (name, bytes) => Module.keptDownloads.push({name, bytes});
});
EM_JS(int, downloadCount, (), { return Module.keptDownloads.length; });
EM_JS(int, downloadSize, (int index), { return Module.keptDownloads[index].bytes.size; });
EM_JS(void, downloadName, (int index, char* name), {
  stringToUTF8(Module.keptDownloads[index].name, name, 256);
});
EM_ASYNC_JS(void, downloadBytes, (int index, std::uint8_t* bytes), {
  HEAPU8.set(new Uint8Array(await Module.keptDownloads[index].bytes.arrayBuffer()), bytes);
});
// clang-format on

std::string chosen(const std::string& name, const Bytes& bytes) {
  char key[256] = {};
  chooseFile(name.c_str(), bytes.data(), static_cast<int>(bytes.size()), key);
  return key;
}

struct Download {
  std::string name;
  Bytes bytes;
};

std::vector<Download> downloads() {
  std::vector<Download> offered;
  for (int i = 0; i < downloadCount(); ++i) {
    char name[256] = {};
    downloadName(i, name);
    Bytes bytes(static_cast<std::size_t>(downloadSize(i)));
    downloadBytes(i, bytes.data());
    offered.push_back({name, bytes});
  }
  return offered;
}

TEST(WebByteFile, PathFailuresCarryTheirCodes) {
  const byte_file_codes::FailureCase cases[] = {
      {"missing file", [](auto& f) { return f.file("missing.bin"); }, At::Open, 2},
      {"missing folder", [](auto& f) { return f.file("no/such/rom.bin"); }, At::Open, 3},
      {"folder", [](auto& f) { return f.path().string(); }, At::Open, 5},
      {"empty file", [](auto& f) { return f.write("empty.bin", {}); }, At::Read, 100},
      {"full disk", [](auto&) { return std::string("/dev/full"); }, At::Write, 101},
  };
  byte_file_codes::expectFirstFailures(cases);
}

// A file the system will not open for writing, even to root: an attribute of /sys that can only
// be read.
TEST(WebByteFile, AFileRefusedForWritingIsAccessDenied) {
  const std::string attribute = "/sys/class/net/lo/address";
  if (!std::filesystem::exists(attribute)) GTEST_SKIP() << attribute << " is not there";
  ByteFile file;
  EXPECT_EQ(openCode(file, attribute), 5);
  file.assign(attribute);
  file.reset(platform::file_backend::Access::ReadOnly);
  EXPECT_EQ(pendingCode(file), 0);
}

TEST(WebByteFile, AChosenFileIsReadByteByByte) {
  const auto name = chosen("game.nes", {10, 20, 30});
  EXPECT_EQ(name, "game.nes");
  ByteFile file;
  ASSERT_EQ(openCode(file, name), 0);
  file.seek(1);
  std::uint8_t byte = 0;
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 0);
  EXPECT_EQ(byte, 20);
  file.seek(3);
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 100);
  const auto state = file.state();
  EXPECT_TRUE(state.regular);
  EXPECT_EQ(state.size, 3);
}

// The command line's guarded open, which no program of the page makes, is refused outright.
TEST(WebByteFile, AGuardedOpenIsRefused) {
  const auto name = chosen("guarded.nes", {1, 2, 3});
  ByteFile file;
  file.assign(name);
  file.resetGuarded(platform::file_backend::Access::ReadWrite);
  EXPECT_EQ(pendingCode(file), 5);
  EXPECT_FALSE(file.isOpen());
}

TEST(WebByteFile, ANameNoChooserGaveIsNotFound) {
  ByteFile file;
  EXPECT_EQ(openCode(file, "never-chosen.nes"), 2);
}

// The writes of one save come as one download, offered once the window's event is done; the
// file chosen is left as it was, and the program reads on from the edited file.
TEST(WebByteFile, WritesToAChosenFileAreOfferedAsOneDownloadOfTheWholeFile) {
  keepDownloads();
  const auto name = chosen("Marble Madness (U).nes", {1, 2, 3, 4, 5, 6, 7, 8});
  ByteFile file;
  ASSERT_EQ(openCode(file, name), 0);
  file.seek(2);
  for (const std::uint8_t byte : {60, 55, 70}) {
    file.write(byte);
    ASSERT_EQ(pendingCode(file), 0);
  }
  EXPECT_EQ(downloadCount(), 0);  // not while the save goes on
  ASSERT_EQ(platform::chosen_files::finishWrites(), 0);
  auto offered = downloads();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].name, "Marble Madness (U).nes");
  EXPECT_EQ(offered[0].bytes, (Bytes{1, 2, 60, 55, 70, 6, 7, 8}));

  std::uint8_t byte = 0;
  file.seek(3);
  file.read(byte);
  EXPECT_EQ(byte, 55);
  // A second save is a second download; past the end the file grows, with zeros between. Any
  // other call commits the writes before it.
  file.seek(10);
  file.write(9);
  file.seek(0);
  file.write(0);
  ASSERT_EQ(pendingCode(file), 0);
  EXPECT_EQ(file.state().size, 11);
  offered = downloads();
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[1].bytes, (Bytes{0, 2, 60, 55, 70, 6, 7, 8, 0, 0, 9}));
  ASSERT_EQ(platform::chosen_files::finishWrites(), 0);
  EXPECT_EQ(downloads().size(), 2u);  // nothing new to offer
}

// The ROM the user chose again, under the same name, is another file: Save ROM must not write
// into the one opened before.
TEST(WebByteFile, AChosenFileReplacedByAnotherOfItsNameIsNotFound) {
  const auto name = chosen("rom.nes", {1, 2, 3});
  ByteFile file;
  ASSERT_EQ(openCode(file, name), 0);
  file.checkNamed();
  EXPECT_EQ(pendingCode(file), 0);
  chosen("rom.nes", {4, 5, 6});
  file.checkNamed();
  EXPECT_EQ(pendingCode(file), 2);
}

}  // namespace
