// A failure at each file operation leaves the window and the file as far as the handler got.

#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/tests/window_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;

constexpr std::size_t kU = 9022;

// Lets a save extend files only up to a size; beyond it a write fails with "File too large".
// The application ignores SIGXFSZ from its start, so the signal does not end the tests.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &usual_);
    const rlimit limit{static_cast<rlim_t>(bytes), usual_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &usual_); }

 private:
  rlimit usual_{};
};

class FailureRules : public Window {
 protected:
  // The program goes on after the failure.
  void expectStillWorking() {
    form->StaticText6->setCaption("20");
    click(form->Button24);
    EXPECT_EQ(form->StaticText6->caption(), "25");
  }

  testing_support::TempFolder folder;
  ErrorBoxes errorBoxes;
};

// One case per step of Open ROM and Save ROM that can fail: the open, the positioning, each of
// the six reads, a conversion of a caption and each of the six writes.
TEST_F(FailureRules, EachFailureLeavesWhatTheHandlerHadDone) {
  enum class At { Open, Position, Read, Convert, Write };
  const struct {
    At at;
    std::size_t k;
    const char* error;
  } cases[] = {
      {At::Open, 0, "File not found."},
      {At::Position, 0, "I/O error 29."},
      {At::Read, 1, "Read beyond end of file."},
      {At::Read, 2, "Read beyond end of file."},
      {At::Read, 3, "Read beyond end of file."},
      {At::Read, 4, "Read beyond end of file."},
      {At::Read, 5, "Read beyond end of file."},
      {At::Read, 6, "Read beyond end of file."},
      {At::Convert, 1, "'x' is not a valid integer value."},
      {At::Convert, 4, "'x' is not a valid integer value."},
      {At::Convert, 6, "'x' is not a valid integer value."},
      {At::Write, 1, "I/O error 27."},
      {At::Write, 2, "I/O error 27."},
      {At::Write, 3, "I/O error 27."},
      {At::Write, 4, "I/O error 27."},
      {At::Write, 5, "I/O error 27."},
      {At::Write, 6, "I/O error 27."},
  };
  const auto pipe = folder.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.error) + " at step " + std::to_string(static_cast<int>(c.at)) +
                 ", k = " + std::to_string(c.k));
    switch (c.at) {
      case At::Open:
      case At::Position: {
        // A good file first; the failing open leaves the window as it was, and the first file
        // is no longer the ROM file.
        const Bytes first = randomBytes(16 * 1024, 1);
        const auto firstPath = folder.write("first.nes", first);
        openThroughDialog(firstPath);
        ASSERT_EQ(errorBoxes.take(), "");
        showTimes({"10", "20", "30", "40", "50", "60"});
        openThroughDialog(c.at == At::Open ? folder.file("missing.nes") : pipe);
        EXPECT_EQ(errorBoxes.take(), c.error);
        EXPECT_EQ(times(), (Times{"10", "20", "30", "40", "50", "60"}));
        EXPECT_TRUE(form->Button2->enabled());
        click(form->Button2);
        EXPECT_EQ(errorBoxes.take(), c.at == At::Open ? "I/O error 103." : "I/O error 29.");
        EXPECT_EQ(readAll(firstPath), first);
        break;
      }
      case At::Read: {
        // A file that ends before byte k of the table.
        const Bytes bytes = randomBytes(kU + c.k - 1, static_cast<unsigned>(c.k));
        const auto path = folder.write("short.nes", bytes);
        showTimes({"9", "9", "9", "9", "9", "9"});
        openThroughDialog(path);
        EXPECT_EQ(errorBoxes.take(), c.error);
        for (std::size_t level = 0; level < 6; ++level)
          EXPECT_EQ(times()[level], level + 1 < c.k ? std::to_string(bytes[kU + level]) : "0");
        EXPECT_TRUE(form->Button2->enabled());
        EXPECT_EQ(readAll(path), bytes);
        break;
      }
      case At::Convert: {
        // Every caption is converted before the first byte is written.
        const Bytes bytes = randomBytes(16 * 1024, static_cast<unsigned>(c.k));
        const auto path = folder.write("rom.nes", bytes);
        openThroughDialog(path);
        ASSERT_EQ(errorBoxes.take(), "");
        Times shown{"11", "22", "33", "44", "55", "66"};
        shown[c.k - 1] = "x";
        showTimes(shown);
        click(form->Button2);
        EXPECT_EQ(errorBoxes.take(), c.error);
        EXPECT_EQ(readAll(path), bytes);
        EXPECT_EQ(times(), shown);
        break;
      }
      case At::Write: {
        // The table lies just past the file's end; the size limit stops write k.
        const Bytes bytes = randomBytes(kU, static_cast<unsigned>(c.k));
        const auto path = folder.write("rom" + std::to_string(c.k) + ".nes", bytes);
        openThroughDialog(path);
        ASSERT_EQ(errorBoxes.take(), "Read beyond end of file.");
        showTimes({"11", "22", "33", "44", "55", "66"});
        {
          const FileSizeLimit limit(kU + c.k - 1);
          click(form->Button2);
        }
        EXPECT_EQ(errorBoxes.take(), c.error);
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
