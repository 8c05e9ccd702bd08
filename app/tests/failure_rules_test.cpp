// A failure at each file operation leaves the window and the file as far as the handler got.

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

class FailureRules : public WindowWithFiles {
 protected:
  // The program goes on after the failure.
  void expectStillWorking() {
    form->StaticText6->setCaption("20");
    click(form->Button24);
    EXPECT_EQ(form->StaticText6->caption(), "25");
  }

  testing_support::TempFolder folder;
};

// One case per step of Open ROM and Save ROM that can fail: the open, the positioning, each of
// the six reads, a conversion of a caption and each of the six writes.
TEST_F(FailureRules, EachFailureLeavesWhatTheHandlerHadDone) {
  enum class At { Open, Position, Read, Convert, Write };
  const std::string readBeyond = "Read beyond end of file.";
  const std::string notInteger = "'x' is not a valid integer value.";
  const std::string stopped = WriteStop::message().value_or("");
  const struct {
    At at;
    std::size_t k;
    std::string error;
  } cases[] = {
      {At::Open, 0, "File not found."}, {At::Position, 0, ""},  // the system's own message for it
      {At::Read, 1, readBeyond},        {At::Read, 2, readBeyond},    {At::Read, 3, readBeyond},
      {At::Read, 4, readBeyond},        {At::Read, 5, readBeyond},    {At::Read, 6, readBeyond},
      {At::Convert, 1, notInteger},     {At::Convert, 4, notInteger}, {At::Convert, 6, notInteger},
      {At::Write, 1, stopped},          {At::Write, 2, stopped},      {At::Write, 3, stopped},
      {At::Write, 4, stopped},          {At::Write, 5, stopped},      {At::Write, 6, stopped},
  };
  const auto unpositionable = testing_support::makeUnpositionable(folder, "pipe");
  for (const auto& c : cases) {
    SCOPED_TRACE("step " + std::to_string(static_cast<int>(c.at)) + ", k = " + std::to_string(c.k));
    switch (c.at) {
      case At::Open:
      case At::Position: {
        if (c.at == At::Position && !unpositionable) {
          std::cout << "This system has no file that opens but cannot be positioned.\n";
          continue;
        }
        // A good file first; the failing open leaves the window as it was, and the first file
        // is no longer the ROM file.
        const Bytes first = randomBytes(16 * 1024, 1);
        const auto firstPath = folder.write("first.nes", first);
        openThroughDialog(firstPath);
        ASSERT_EQ(boxes.takeTexts(), "");
        showTimes({"10", "20", "30", "40", "50", "60"});
        openThroughDialog(c.at == At::Open ? folder.file("missing.nes") : unpositionable->name);
        const std::string error = c.at == At::Open ? c.error : unpositionable->message;
        EXPECT_EQ(boxes.takeTexts(), error);
        EXPECT_EQ(times(), (Times{"10", "20", "30", "40", "50", "60"}));
        EXPECT_TRUE(form->Button2->enabled());
        click(form->Button2);
        EXPECT_EQ(boxes.takeTexts(), c.at == At::Open ? "I/O error 103." : error);
        EXPECT_EQ(readAll(firstPath), first);
        break;
      }
      case At::Read: {
        // A file that ends before byte k of the table.
        const Bytes bytes = randomBytes(kTableOffsetU + c.k - 1, static_cast<unsigned>(c.k));
        const auto path = folder.write("short.nes", bytes);
        showTimes({"9", "9", "9", "9", "9", "9"});
        openThroughDialog(path);
        EXPECT_EQ(boxes.takeTexts(), c.error);
        for (std::size_t level = 0; level < 6; ++level)
          EXPECT_EQ(times()[level],
                    level + 1 < c.k ? std::to_string(bytes[kTableOffsetU + level]) : "0");
        EXPECT_TRUE(form->Button2->enabled());
        EXPECT_EQ(readAll(path), bytes);
        break;
      }
      case At::Convert: {
        // Every caption is converted before the first byte is written.
        const Bytes bytes = randomBytes(16 * 1024, static_cast<unsigned>(c.k));
        const auto path = folder.write("rom.nes", bytes);
        openThroughDialog(path);
        ASSERT_EQ(boxes.takeTexts(), "");
        Times shown{"11", "22", "33", "44", "55", "66"};
        shown[c.k - 1] = "x";
        showTimes(shown);
        click(form->Button2);
        EXPECT_EQ(boxes.takeTexts(), c.error);
        EXPECT_EQ(readAll(path), bytes);
        EXPECT_EQ(times(), shown);
        break;
      }
      case At::Write: {
        if (!WriteStop::message()) {
          if (c.k == 1)
            std::cout << "This system cannot stop a write part-way through the table.\n";
          continue;
        }
        // The table lies just past the file's end; write k is stopped.
        const Bytes bytes = randomBytes(kTableOffsetU, static_cast<unsigned>(c.k));
        const auto path = folder.write("rom" + std::to_string(c.k) + ".nes", bytes);
        openThroughDialog(path);
        ASSERT_EQ(boxes.takeTexts(), readBeyond);
        showTimes({"11", "22", "33", "44", "55", "66"});
        {
          const WriteStop stop(path, kTableOffsetU + c.k - 1);
          click(form->Button2);
        }
        EXPECT_EQ(boxes.takeTexts(), c.error);
        Bytes expected = bytes;
        const std::uint8_t table[] = {11, 22, 33, 44, 55, 66};
        expected.insert(expected.end(), table, table + c.k - 1);
        EXPECT_EQ(readAll(path), expected);
        EXPECT_EQ(times(), (Times{"11", "22", "33", "44", "55", "66"}));
        break;
      }
    }
    expectStillWorking();
  }
}

}  // namespace
