// What the byte-addressed file does on every system, whichever backend serves it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/core/exceptions.h"
#include "platform/os/byte_file.h"
#include "platform/os/tests/byte_file_codes.h"
#include "tests/support/temp_folder.h"

namespace {

using byte_file_codes::openCode;
using byte_file_codes::pendingCode;
using platform::ByteFile;
using platform::EInOutError;
using testing_support::Bytes;
using testing_support::readAll;
using testing_support::TempFolder;

TEST(ByteFile, ReadsAndWritesSingleBytesInPlace) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {10, 20, 30, 40, 50});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  file.seek(1);
  std::uint8_t byte = 0;
  file.read(byte);
  ASSERT_EQ(pendingCode(file), 0);
  EXPECT_EQ(byte, 20);
  file.seek(3);
  file.write(0xFF);
  ASSERT_EQ(pendingCode(file), 0);
  EXPECT_EQ(readAll(path), (Bytes{10, 20, 30, 0xFF, 50}));
}

TEST(ByteFile, PositionBeyondTheEndIsAcceptedAndReadingThereFails) {
  TempFolder folder;
  const auto path = folder.write("short.bin", {1, 2});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  file.seek(9022);
  EXPECT_EQ(pendingCode(file), 0);
  std::uint8_t byte = 0;
  file.read(byte);
  EXPECT_EQ(pendingCode(file), 100);
  file.write(7);  // writing there lengthens the file
  EXPECT_EQ(pendingCode(file), 0);
  EXPECT_EQ(std::filesystem::file_size(testing_support::fromUtf8(path)), 9023u);
}

TEST(ByteFile, CheckReportsAFailureOnceAndClearsIt) {
  ByteFile file;
  file.seek(0);
  EXPECT_THROW(file.check(), EInOutError);
  EXPECT_NO_THROW(file.check());
}

// Real failures, each at the first operation that meets it.
TEST(ByteFile, WithNoOpenFileEveryOperationFailsWith103) {
  TempFolder folder;
  ByteFile neverOpened, failedToOpen;
  ASSERT_EQ(openCode(failedToOpen, folder.file("missing.bin")), 2);
  for (ByteFile* file : {&neverOpened, &failedToOpen}) {
    std::uint8_t byte = 0;
    file->seek(0);
    EXPECT_EQ(pendingCode(*file), 103);
    file->read(byte);
    EXPECT_EQ(pendingCode(*file), 103);
    file->write(byte);
    EXPECT_EQ(pendingCode(*file), 103);
    std::uint8_t chunk[4];
    EXPECT_EQ(file->readChunk(chunk), 0u);
    EXPECT_EQ(pendingCode(*file), 103);
    EXPECT_EQ(file->state(), platform::file_backend::FileState{});
    EXPECT_EQ(pendingCode(*file), 103);
  }
}

TEST(ByteFile, ReadsChunksOnFromThePositionToTheEnd) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  file.seek(3);
  Bytes chunk(4);
  ASSERT_EQ(file.readChunk(chunk), 4u);
  EXPECT_EQ(chunk, (Bytes{3, 4, 5, 6}));
  Bytes rest(8);
  ASSERT_EQ(file.readChunk(rest), 3u);  // only what is left
  EXPECT_EQ(Bytes(rest.begin(), rest.begin() + 3), (Bytes{7, 8, 9}));
  EXPECT_EQ(file.readChunk(rest), 0u);
  EXPECT_EQ(pendingCode(file), 0);  // the end is no failure
  std::uint8_t byte = 0;
  file.seek(9);
  file.read(byte);  // single bytes and chunks share the position
  EXPECT_EQ(byte, 9);
}

// What a failed table write is put back by: bytes written at an offset, wherever the file stands,
// and the file cut back to its old end.
TEST(ByteFile, WritesAtAnOffsetAndCutsBackToAnEnd) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {0, 1, 2, 3, 4, 5});
  ByteFile file;
  ASSERT_EQ(openCode(file, path), 0);
  file.seek(1);
  const Bytes inside{7, 8}, pastTheEnd{9, 9, 9};
  EXPECT_EQ(file.writeAt(3, inside), 2u);
  EXPECT_EQ(file.writeAt(8, pastTheEnd), 3u);
  ASSERT_EQ(pendingCode(file), 0);
  EXPECT_EQ(readAll(path).size(), 11u);
  file.resize(6);
  ASSERT_EQ(pendingCode(file), 0);
  EXPECT_EQ(readAll(path), (Bytes{0, 1, 2, 7, 8, 5}));
}

// What a reader compares before and after to learn that the file changed meanwhile.
TEST(ByteFile, StateGivesTheSizeAndChangesWhenTheFileDoes) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {1, 2, 3, 4, 5});
  ByteFile reader, writer;
  ASSERT_EQ(openCode(reader, path), 0);
  ASSERT_EQ(openCode(writer, path), 0);
  const auto opened = reader.state();
  ASSERT_EQ(pendingCode(reader), 0);
  EXPECT_TRUE(opened.regular);
  EXPECT_EQ(opened.size, 5);
  EXPECT_EQ(reader.state(), opened);  // nothing changed
  // Past the clock's grain, which is coarse on some file systems.
  const auto grain = std::chrono::milliseconds(50);
  std::this_thread::sleep_for(grain);
  writer.seek(2);
  writer.write(9);  // rewritten in place: the same size
  ASSERT_EQ(pendingCode(writer), 0);
  const auto rewritten = reader.state();
  EXPECT_EQ(rewritten.size, 5);
  EXPECT_NE(rewritten.changeTime, opened.changeTime);
  std::this_thread::sleep_for(grain);
  writer.seek(5);
  writer.write(6);
  ASSERT_EQ(pendingCode(writer), 0);
  EXPECT_EQ(reader.state().size, 6);
}

TEST(ByteFile, TheSameFileOpensTwiceSinceBothOpensShare) {
  TempFolder folder;
  const auto path = folder.write("rom.bin", {10, 20, 30});
  ByteFile first, second;
  ASSERT_EQ(openCode(first, path), 0);
  EXPECT_EQ(openCode(second, path), 0);
  second.seek(1);
  second.write(99);
  EXPECT_EQ(pendingCode(second), 0);
  std::uint8_t byte = 0;
  first.seek(1);
  first.read(byte);
  EXPECT_EQ(pendingCode(first), 0);
  EXPECT_EQ(byte, 99);  // nothing is buffered on either side
}

}  // namespace
