// A failure at each file operation leaves the window and the file as far as the handler got.

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "app/tests/window_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;
using Times = std::array<std::string, 6>;

constexpr std::size_t kU = 9022;

// Lets a save extend files only up to a size; beyond it a write fails with "File too large".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::size_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &usual_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), usual_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &usual_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit usual_{};
  void (*previous_)(int) = nullptr;
};

class FailureRules : public Window {
 protected:
  void show(const Times& shown) {
    auto displays = {form->StaticText1, form->StaticText2, form->StaticText3,
                     form->StaticText4, form->StaticText5, form->StaticText6};
    auto text = shown.begin();
    for (auto* display : displays) display->setCaption(*text++);
  }

  // The program goes on after the failure.
  void expectStillWorking() {
    form->StaticText6->setCaption("20");
    click(form->Button24);
    EXPECT_EQ(form->StaticText6->caption(), "25");
  }

  testing_support::TempFolder folder;
  ErrorBoxes errorBoxes;
};

TEST_F(FailureRules, FailingOpenOrPositioningKeepsTheWindowAsItWas) {
  const Bytes first = randomBytes(16 * 1024, 1);
  const auto firstPath = folder.write("first.nes", first);
  const auto pipe = folder.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    const char* what;
    std::string path;
    const char* error;
  } cases[] = {
      {"open", folder.file("missing.nes"), "File not found."},
      {"position", pipe, "I/O error 29."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openThroughDialog(firstPath);
    ASSERT_EQ(errorBoxes.take(), "");
    show({"10", "20", "30", "40", "50", "60"});
    openThroughDialog(c.path);
    EXPECT_EQ(errorBoxes.take(), c.error);
    EXPECT_EQ(times(), (Times{"10", "20", "30", "40", "50", "60"}));
    EXPECT_TRUE(form->Button2->enabled());
    click(form->Button2);  // the first file is no longer the ROM file
    EXPECT_EQ(errorBoxes.take(),
              std::string(c.what) == "open" ? "I/O error 103." : "I/O error 29.");
    EXPECT_EQ(readAll(firstPath), first);
    expectStillWorking();
  }
}

TEST_F(FailureRules, FailingReadKShowsTheEarlierLevelsAndZeroAfter) {
  for (std::size_t k = 1; k <= 6; ++k) {
    SCOPED_TRACE("read " + std::to_string(k));
    const Bytes bytes = randomBytes(kU + k - 1, static_cast<unsigned>(k));
    const auto path = folder.write("short.nes", bytes);
    show({"9", "9", "9", "9", "9", "9"});
    openThroughDialog(path);
    EXPECT_EQ(errorBoxes.take(), "Read beyond end of file.");
    for (std::size_t level = 0; level < 6; ++level)
      EXPECT_EQ(times()[level], level + 1 < k ? std::to_string(bytes[kU + level]) : "0");
    EXPECT_TRUE(form->Button2->enabled());
    EXPECT_EQ(readAll(path), bytes);
    expectStillWorking();
  }
}

TEST_F(FailureRules, FailingWriteKLeavesTheEarlierBytesWrittenAndTheLaterNot) {
  for (std::size_t k = 1; k <= 6; ++k) {
    SCOPED_TRACE("write " + std::to_string(k));
    const Bytes bytes = randomBytes(kU, static_cast<unsigned>(k));
    const auto path = folder.write("rom" + std::to_string(k) + ".nes", bytes);
    openThroughDialog(path);
    ASSERT_EQ(errorBoxes.take(), "Read beyond end of file.");  // the table lies past its end
    show({"11", "22", "33", "44", "55", "66"});
    {
      const FileSizeLimit limit(kU + k - 1);
      click(form->Button2);
    }
    EXPECT_EQ(errorBoxes.take(), "I/O error 27.");
    Bytes expected = bytes;
    const std::uint8_t table[] = {11, 22, 33, 44, 55, 66};
    expected.insert(expected.end(), table, table + k - 1);
    EXPECT_EQ(readAll(path), expected);
    EXPECT_EQ(times(), (Times{"11", "22", "33", "44", "55", "66"}));
    expectStillWorking();
  }
}

}  // namespace
