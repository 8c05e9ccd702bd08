// A failure at each file operation leaves the window and the file as far as the handler got:
// the open (of a missing file, and of what is no file), each of the six reads and a conversion of
// a caption; a failure at any of the six writes leaves the file as it was.

#include "app/tests/window_fixture.h"
#include "tests/support/file_failures.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::kTableOffsetU;
using testing_support::randomBytes;
using testing_support::readAll;
using testing_support::WriteStop;

const std::string kReadBeyond = "Read beyond end of file.";

class FailureRules : public WindowWithFiles {
 protected:
  // The program goes on after the failure.
  void expectStillWorking() {
    form->StaticText6->setCaption("20");
    click(form->Button24);
    EXPECT_EQ(form->StaticText6->caption(), "25");
  }

  // A good file first; a failing open of `name` leaves the window as it was, and the first file
  // is no longer the ROM file: Save ROM then fails with `saveError` and leaves it alone.
  void expectFailedOpenKeepsTheWindow(const std::string& name, const std::string& error,
                                      const std::string& saveError) {
    const Bytes first = randomBytes(16 * 1024, 1);
    const auto firstPath = folder.write("first.nes", first);
    openThroughDialog(firstPath);
    ASSERT_EQ(boxes.takeTexts(), "");
    showTimes({"10", "20", "30", "40", "50", "60"});
    openThroughDialog(name);
    EXPECT_EQ(boxes.takeTexts(), error);
    EXPECT_EQ(times(), (Times{"10", "20", "30", "40", "50", "60"}));
    EXPECT_TRUE(form->Button2->enabled());
    click(form->Button2);
    EXPECT_EQ(boxes.takeTexts(), saveError);
    EXPECT_EQ(readAll(firstPath), first);
    expectStillWorking();
  }

  testing_support::TempFolder folder;
};

TEST_F(FailureRules, AnOpenThatFailsKeepsTheWindowAndLeavesNoRomFile) {
  expectFailedOpenKeepsTheWindow(folder.file("missing.nes"), "File not found.", "I/O error 103.");
}

// What is no file (a device, a pipe) is refused as it opens, as a file that cannot be opened. A
// positioning fails only in a file that cannot be positioned, and no file of bytes is such a file:
// the open refuses all of them first.
TEST_F(FailureRules, AnOpenOfWhatIsNoFileKeepsTheWindowAndLeavesNoRomFile) {
  for (const std::string& name : testing_support::namesOfNoFile(folder)) {
    SCOPED_TRACE(name);
    expectFailedOpenKeepsTheWindow(name, "File access denied.", "I/O error 103.");
  }
}

TEST_F(FailureRules, AFileEndingInsideTheTableShowsTheBytesBeforeItsEnd) {
  for (std::size_t k = 1; k <= 6; ++k) {
    SCOPED_TRACE("the file ends before byte " + std::to_string(k) + " of the table");
    const Bytes bytes = randomBytes(kTableOffsetU + k - 1, static_cast<unsigned>(k));
    const auto path = folder.write("short.nes", bytes);
    showTimes({"9", "9", "9", "9", "9", "9"});
    openThroughDialog(path);
    EXPECT_EQ(boxes.takeTexts(), kReadBeyond);
    for (std::size_t level = 0; level < 6; ++level)
      EXPECT_EQ(times()[level], level + 1 < k ? std::to_string(bytes[kTableOffsetU + level]) : "0");
    EXPECT_TRUE(form->Button2->enabled());
    EXPECT_EQ(readAll(path), bytes);
    expectStillWorking();
  }
}

// Every caption is converted before the first byte is written.
TEST_F(FailureRules, ACaptionThatIsNoIntegerWritesNothing) {
  for (const std::size_t k : {1, 4, 6}) {
    SCOPED_TRACE("Level " + std::to_string(k) + " shows no integer");
    const Bytes bytes = randomBytes(16 * 1024, static_cast<unsigned>(k));
    const auto path = folder.write("rom.nes", bytes);
    openThroughDialog(path);
    ASSERT_EQ(boxes.takeTexts(), "");
    Times shown{"11", "22", "33", "44", "55", "66"};
    shown[k - 1] = std::string("x");  // GCC 12 warns falsely (-Wrestrict) on the literal
    showTimes(shown);
    click(form->Button2);
    EXPECT_EQ(boxes.takeTexts(), "'x' is not a valid integer value.");
    EXPECT_EQ(readAll(path), bytes);
    EXPECT_EQ(times(), shown);
    expectStillWorking();
  }
}

// A write stopped part-way (at a file-size limit) puts back the bytes written before it, and cuts
// back only what they added to the file's end: the ROM is as it was, the box says what stopped.
TEST_F(FailureRules, AStoppedWritePutsBackTheBytesWrittenBeforeIt) {
  const auto stopped = WriteStop::message();
  if (!stopped) GTEST_SKIP() << "This system cannot stop a write part-way through the table.";
  const struct {
    const char* what;
    std::size_t size;
  } roms[] = {
      {"the table lies past the file's end", kTableOffsetU},
      {"the file ends inside the table", kTableOffsetU + 3},
      {"the table lies inside the file", 16 * 1024},
  };
  for (const auto& rom : roms) {
    for (std::size_t k = 1; k <= 6; ++k) {
      SCOPED_TRACE(std::string(rom.what) + ", write " + std::to_string(k) + " is stopped");
      const Bytes bytes = randomBytes(rom.size, static_cast<unsigned>(k));
      const auto path = folder.write("rom" + std::to_string(k) + ".nes", bytes);
      openThroughDialog(path);
      ASSERT_EQ(boxes.takeTexts(), rom.size < kTableOffsetU + 6 ? kReadBeyond : "");
      showTimes({"11", "22", "33", "44", "55", "66"});
      {
        const WriteStop stop(path, kTableOffsetU + k - 1);
        click(form->Button2);
      }
      EXPECT_EQ(boxes.takeTexts(), *stopped);
      EXPECT_EQ(readAll(path), bytes);
      EXPECT_EQ(times(), (Times{"11", "22", "33", "44", "55", "66"}));
      expectStillWorking();
    }
  }
}

}  // namespace
