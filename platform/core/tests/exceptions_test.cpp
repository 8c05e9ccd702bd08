// The I/O errors' messages by code, and the error box's rule for the full stop.

#include <gtest/gtest.h>

#include "platform/core/exceptions.h"
#include "platform/core/io_codes.h"

namespace {

TEST(IoErrorMessage, EachCodeHasItsMessage) {
  const struct {
    int code;
    const char* message;
  } cases[] = {{2, "File not found"},
               {3, "Invalid filename"},
               {4, "Too many open files"},
               {5, "File access denied"},
               {100, "Read beyond end of file"},
               {101, "Disk full"},
               {103, "I/O error 103"},
               {29, "I/O error 29"},
               {32, "I/O error 32"},
               {0, "I/O error 0"},
               // System numbers with no row of their own show as themselves, even where they
               // equal a row's code.
               {platform::systemErrorCode(5), "I/O error 5"},
               {platform::systemErrorCode(100), "I/O error 100"},
               {platform::systemErrorCode(27), "I/O error 27"}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ioErrorMessage(c.code), c.message);
    const platform::EInOutError error(c.code);
    EXPECT_EQ(error.errorCode(), c.code);
    EXPECT_STREQ(error.what(), c.message);
  }
}

TEST(ErrorBoxText, FullStopOnlyAfterCharactersAboveIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 103", "I/O error 103."},  // digits lie above the full stop
      {"Done.", "Done."},
      {"Stop!", "Stop!"},
      {"(see above)", "(see above)"},
      {"a,", "a,"},
      {"a-", "a-"},
      {"a/", "a/."},
      {"", ""},
      {"caf\xC3\xA9", "caf\xC3\xA9."},  // a byte above 127 counts as above
  };
  for (const auto& c : cases) EXPECT_EQ(platform::errorBoxText(c.message), c.shown) << c.message;
}

}  // namespace
