// The program started where no display can be opened: one line, exit status 1, no core dump.

#include <gtest/gtest.h>

#include <cstdlib>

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

}  // namespace
