// The program started where it cannot show its window: one line, exit status 1, no core dump.

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/run_program.h"

namespace {

// Where X cannot be reached, and where the platform Qt is sent to cannot start (a Wayland
// display that leads nowhere, a platform that does not exist), which Qt would end with its many
// lines and an abort.
TEST(Start, WithoutADisplayTheProgramSaysSoInOneLine) {
  const struct {
    std::vector<std::pair<const char*, const char*>> environment;
    const char* said;
  } cases[] = {
      {{}, "vellmark: no display could be opened (DISPLAY is not set)\n"},
      {{{"DISPLAY", ":59"}}, "vellmark: no display could be opened (DISPLAY is :59)\n"},
      {{{"WAYLAND_DISPLAY", "vellmark-nowhere"}},
       "vellmark: no display could be opened (WAYLAND_DISPLAY is vellmark-nowhere, DISPLAY is not "
       "set)\n"},
      {{{"QT_QPA_PLATFORM", "vellmark-none"}},
       "vellmark: no display could be opened (QT_QPA_PLATFORM is vellmark-none, DISPLAY is not "
       "set)\n"},
      {{{"QT_QPA_PLATFORM", "vellmark-none"}, {"DISPLAY", ":59"}},
       "vellmark: no display could be opened (QT_QPA_PLATFORM is vellmark-none, DISPLAY is :59)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    const auto result = testing_support::runProgram(VELLMARK_WINDOW, {}, [&] {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) ::unsetenv(name);
      for (const auto& [name, value] : c.environment)
        if (::setenv(name, value, 1) != 0) return false;
      return true;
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
