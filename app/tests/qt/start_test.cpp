// The program started where it cannot show its window: one line, exit status 1, no core dump.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_program.h"

namespace {

TEST(Start, WithoutADisplayTheProgramSaysSoInOneLine) {
  const struct {
    const char* display;  // none: unset
    const char* said;
  } cases[] = {
      {nullptr, "vellmark: no display could be opened (DISPLAY is not set)\n"},
      {":59", "vellmark: no display could be opened (DISPLAY is :59)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
    const auto result = testing_support::runProgram(VELLMARK_WINDOW, {}, [&] {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
      return !c.display || ::setenv("DISPLAY", c.display, 1) == 0;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.said);
    EXPECT_EQ(result.out, "");
  }
}

// Under an open-file limit too low for the window, the program says so before the toolkit starts,
// which would abort or show a window that cannot open a ROM.
TEST(Start, UnderTooLowAnOpenFileLimitTheProgramSaysSoInOneLine) {
  for (const rlim_t limit : {12, 20}) {
    SCOPED_TRACE("open-file limit " + std::to_string(limit));
    const auto result = testing_support::runProgram(VELLMARK_WINDOW, {}, [&] {
      const rlimit lowered{limit, limit};
      return ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(
        result.err,
        "vellmark: too few file descriptors for the window (24 must be free; see ulimit -n)\n");
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
