// Open ROM and Save ROM on real files: the six bytes read and written at the region's table, short
// files, a second file, other region names, and the failures of a lost or unpositionable file.

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "rom/region.h"
#include "rom/time_table.h"
#include "tests/support/failure_of.h"
#include "tests/support/file_failures.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using rom::kRegionE;
using rom::kRegionU;
using testing_support::Bytes;
using testing_support::failureOf;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::TempFolder;

constexpr std::size_t kU = testing_support::kTableOffsetU, kE = testing_support::kTableOffsetE;

using Times = rom::TimeTable;

// The six bytes of a table at offset in these bytes, Level 1 first.
Times timesAt(const Bytes& bytes, std::size_t offset) {
  Times times;
  for (std::size_t level = 0; level < times.size(); ++level)
    times[level] = bytes.at(offset + level);
  return times;
}

// The window's state as the ROM operations leave it, starting as the window starts.
struct WindowState : rom::TimeTableView {
  std::string region{kRegionU};
  Times times{5, 5, 5, 5, 5, 5};
  bool tableReached = false;  // where the window offers Save ROM

  std::optional<std::int64_t> tableOffset() const override { return rom::timeTableOffset(region); }
  void tableOpened() override {
    times.fill(0);
    tableReached = true;
  }
  void showTime(int level, std::uint8_t seconds) override { times.at(level) = seconds; }
  Times timesToSave() const override { return times; }
};

class TimeTable : public ::testing::Test {
 protected:
  TempFolder folder;
  rom::RomFileVariables rom;
  WindowState window;

  std::string open(const std::string& path) {
    return failureOf([&] { rom::openRom(rom, path, window); });
  }
  std::string save() {
    return failureOf([&] { rom::saveRom(rom, window); });
  }
};

TEST_F(TimeTable, OpenShowsTheSixBytesOfTheRegionsTable) {
  for (const auto& [region, offset] : {std::pair{kRegionU, kU}, std::pair{kRegionE, kE}}) {
    SCOPED_TRACE(std::string(region));
    Bytes bytes = randomBytes(16 * 1024);
    bytes[offset + 2] = 0xFF;
    bytes[offset + 5] = 0x00;
    window.region = region;
    EXPECT_EQ(open(folder.write("rom.nes", bytes)), "");
    EXPECT_EQ(window.times, timesAt(bytes, offset));
    EXPECT_EQ(window.times[2], 255);
    EXPECT_TRUE(window.tableReached);
  }
}

TEST_F(TimeTable, SaveChangesExactlyTheSixBytesOfTheTable) {
  const Bytes original = randomBytes(16 * 1024, 7);
  const auto path = folder.write("rom.nes", original);
  ASSERT_EQ(open(path), "");
  window.times = {60, 0, 255, 95, 100, 5};
  ASSERT_EQ(save(), "");
  Bytes expected = original;
  const std::uint8_t table[] = {60, 0, 255, 95, 100, 5};
  std::copy(std::begin(table), std::end(table), expected.begin() + kU);
  EXPECT_EQ(readAll(path), expected);
  EXPECT_EQ(window.times, (Times{60, 0, 255, 95, 100, 5}));  // untouched by saving
}

// A file that ends inside or before the table shows what it has, 0 for the rest; saving
// then writes all six bytes and lengthens the file.
TEST_F(TimeTable, ShortFilesShowWhatTheyHoldAndSavingLengthensThem) {
  struct Case {
    std::string_view region;
    std::size_t size;
    int levelsRead;
    std::size_t savedSize;
  };
  for (const auto& c :
       {Case{kRegionU, 9025, 3, 9028}, Case{kRegionU, 0, 0, 9028}, Case{kRegionE, 0, 0, 8999},
        Case{kRegionE, 8995, 2, 8999}, Case{kRegionU, 8999, 0, 9028}}) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes as " + std::string(c.region));
    const Bytes original = randomBytes(c.size, 3);
    const auto path = folder.write("short.nes", original);
    window = WindowState{};
    window.region = c.region;
    EXPECT_EQ(open(path), "Read beyond end of file");
    const std::size_t offset = c.region == kRegionU ? kU : kE;
    for (int level = 0; level < 6; ++level) {
      const int expected = level < c.levelsRead ? original[offset + level] : 0;
      EXPECT_EQ(window.times[level], expected) << "level " << level + 1;
    }
    EXPECT_TRUE(window.tableReached);
    window.times = {10, 20, 30, 40, 50, 60};
    EXPECT_EQ(save(), "");
    const Bytes saved = readAll(path);
    ASSERT_EQ(saved.size(), c.savedSize);
    EXPECT_TRUE(
        std::equal(original.begin(), original.begin() + std::min(c.size, offset), saved.begin()));
    EXPECT_EQ(Bytes(saved.end() - 6, saved.end()), (Bytes{10, 20, 30, 40, 50, 60}));
  }
}

TEST_F(TimeTable, SaveWritesAtTheRegionShownWhenSaving) {
  const Bytes original = randomBytes(16 * 1024, 9);
  const auto path = folder.write("rom.nes", original);
  ASSERT_EQ(open(path), "");
  EXPECT_EQ(window.times, timesAt(original, kU));
  window.region = kRegionE;
  ASSERT_EQ(save(), "");
  Bytes expected = original;
  std::copy(original.begin() + kU, original.begin() + kU + 6, expected.begin() + kE);
  EXPECT_EQ(readAll(path), expected);
}

TEST_F(TimeTable, ASecondFileReplacesTheFirst) {
  const Bytes first = randomBytes(16 * 1024, 1), second = randomBytes(16 * 1024, 2);
  const auto firstPath = folder.write("first.nes", first);
  const auto secondPath = folder.write("second.nes", second);
  ASSERT_EQ(open(firstPath), "");
  ASSERT_EQ(open(secondPath), "");
  EXPECT_EQ(window.times, timesAt(second, kU));
  window.times = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(save(), "");
  EXPECT_EQ(readAll(firstPath), first);
  const Bytes saved = readAll(secondPath);
  EXPECT_EQ(Bytes(saved.begin() + kU, saved.begin() + kU + 6), (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(TimeTable, TheSameFileOpensAgain) {
  const Bytes bytes = randomBytes(16 * 1024, 4);
  const auto path = folder.write("rom.nes", bytes);
  ASSERT_EQ(open(path), "");
  EXPECT_EQ(open(path), "");
  EXPECT_EQ(window.times, timesAt(bytes, kU));
}

TEST_F(TimeTable, AFailedOpenKeepsTheWindowAndLosesTheEarlierFile) {
  const Bytes bytes = randomBytes(16 * 1024, 5);
  const auto path = folder.write("rom.nes", bytes);
  ASSERT_EQ(open(path), "");
  window.times = {10, 10, 10, 10, 10, 10};
  EXPECT_EQ(open(folder.file("missing.nes")), "File not found");
  EXPECT_EQ(window.times, (Times{10, 10, 10, 10, 10, 10}));
  EXPECT_TRUE(window.tableReached);
  EXPECT_EQ(save(), "I/O error 103");
  EXPECT_EQ(readAll(path), bytes);
}

TEST_F(TimeTable, SaveBeforeAnyOpenWritesNothing) { EXPECT_EQ(save(), "I/O error 103"); }

// A region label of neither name leaves the file where opening it put it: Open reads the first
// six bytes and Save writes the six after them.
TEST_F(TimeTable, ARegionOfNeitherNameReadsAndWritesWhereTheFileStands) {
  const Bytes original = randomBytes(16 * 1024, 10);
  const auto path = folder.write("rom.nes", original);
  window.region = "marble madness (u)";
  ASSERT_EQ(open(path), "");
  EXPECT_EQ(window.times, timesAt(original, 0));
  window.times = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(save(), "");
  Bytes expected = original;
  std::copy(window.times.begin(), window.times.end(), expected.begin() + 6);
  EXPECT_EQ(readAll(path), expected);
}

#ifndef _WIN32  // on Windows the open ROM cannot be deleted or renamed over
// A ROM deleted, or renamed over by another file, since Open ROM: Save ROM would write into a
// file no one can reach and show nothing. It fails instead, and the file now at the name is
// left alone.
TEST_F(TimeTable, SaveRefusesARomThatLostItsName) {
  const Bytes original = randomBytes(16 * 1024, 11);
  const auto path = folder.write("rom.nes", original);
  ASSERT_EQ(open(path), "");
  std::filesystem::remove(path);
  EXPECT_EQ(save(), "File not found");
  EXPECT_FALSE(std::filesystem::exists(path));

  ASSERT_EQ(open(folder.write("rom.nes", original)), "");
  const Bytes other = randomBytes(16 * 1024, 12);
  std::filesystem::rename(folder.write("other.nes", other), path);
  EXPECT_EQ(save(), "File not found");
  EXPECT_EQ(readAll(path), other);
}

// Replaced while a backup hard link keeps the opened file alive: the edit would land in the
// backup, and the name opened would never get it.
TEST_F(TimeTable, SaveRefusesARomReplacedWhileABackupLinkKeepsIt) {
  const Bytes original = randomBytes(16 * 1024, 11);
  const Bytes other = randomBytes(16 * 1024, 12);
  const auto path = folder.write("rom.nes", original);
  const auto backup = folder.file("backup.nes");
  ASSERT_EQ(open(path), "");
  std::error_code linked;
  std::filesystem::create_hard_link(path, backup, linked);
  // Emscripten's file system under Node makes no links.
  if (linked) GTEST_SKIP() << "no hard link: " << linked.message();
  std::filesystem::rename(folder.write("other.nes", other), path);
  EXPECT_EQ(save(), "File not found");
  EXPECT_EQ(readAll(path), other);
  EXPECT_EQ(readAll(backup), original);
  // The name back on a file, Save ROM goes on to it as before.
  ASSERT_EQ(open(path), "");
  EXPECT_EQ(save(), "");
}
#endif

// A device or a pipe would read as zeros or as nothing, and take what Save ROM writes to keep
// none of it: it fails as an open does, and what was the ROM file is no longer.
TEST_F(TimeTable, WhatIsNoFileIsRefusedAsItOpens) {
  const Bytes original = randomBytes(16 * 1024, 13);
  const auto path = folder.write("rom.nes", original);
  for (const std::string& name : testing_support::namesOfNoFile(folder)) {
    SCOPED_TRACE(name);
    ASSERT_EQ(open(path), "");
    window.times = {10, 20, 30, 40, 50, 60};
    window.tableReached = false;
    EXPECT_EQ(open(name), "File access denied");
    EXPECT_FALSE(rom.file.isOpen());
    EXPECT_EQ(window.times, (Times{10, 20, 30, 40, 50, 60}));
    EXPECT_FALSE(window.tableReached);
    EXPECT_EQ(save(), "I/O error 103");
    EXPECT_EQ(readAll(path), original);
  }
}

#ifndef _WIN32  // Windows has no named pipe to stand in for a file
// Opened without the window's refusal, as the command line's show opens it.
TEST_F(TimeTable, AFileThatCannotBePositionedShowsNothing) {
  const auto fifo = folder.file("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Emscripten's file system under Node makes a plain file instead.
  struct stat made {};
  if (::stat(fifo.c_str(), &made) != 0 || !S_ISFIFO(made.st_mode)) GTEST_SKIP() << "no named pipe";
  rom::bindRom(rom, fifo);
  EXPECT_EQ(failureOf([&] { rom::showTimeTable(rom, window); }), "I/O error 29");
  EXPECT_EQ(window.times, (Times{5, 5, 5, 5, 5, 5}));
  EXPECT_FALSE(window.tableReached);
  EXPECT_TRUE(rom.file.isOpen());
}
#endif

// A ROM that another process cuts short between the open and the write, so that it ends inside or
// before the table: unless asked to lengthen it, nothing is written and its size stays.
TEST(TimeTableWrite, ARomCutShortSinceItWasOpenedIsNotLengthened) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the command line's write of the whole table: the browser's file layer writes a "
                  "byte at a time";
#else
  const Bytes original = randomBytes(kU + 100, 31);
  const Times times{1, 2, 3, 4, 5, 6};
  const auto before = std::span(original).subspan(kU, 6);
  for (const std::size_t cut : {std::size_t{100}, kU, kU + 3, kU + 5, kU + 6}) {
    for (const bool lengthen : {false, true}) {
      SCOPED_TRACE(std::to_string(cut) + (lengthen ? ", lengthened" : ""));
      TempFolder folder;
      const auto path = folder.write("rom.nes", original);
      rom::RomFileVariables rom;
      rom::bindRom(rom, path);
      std::filesystem::resize_file(path, cut);
      const Bytes cutShort(original.begin(), original.begin() + static_cast<long>(cut));
      const auto write = [&] {
        rom::writeTableAt(rom, kU, times, before, static_cast<std::int64_t>(original.size()),
                          lengthen);
      };
      if (!lengthen && cut < kU + 6) {
        EXPECT_THROW(write(), rom::RomCutShort);
        EXPECT_EQ(readAll(path), cutShort);
        continue;
      }
      write();
      Bytes written = cutShort;
      written.resize(std::max(cut, kU + 6));
      std::copy(times.begin(), times.end(), written.begin() + kU);
      EXPECT_EQ(readAll(path), written);
    }
  }
#endif
}

}  // namespace
