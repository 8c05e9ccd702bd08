// What the program says and returns when a command lets an exception out: one line and exit
// status 1, whatever was thrown.

#include "cli/failure_line.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

std::string said;

void sayInto(const std::string& line) { said += line; }

void sayNowhere(const std::string&) { throw std::runtime_error("standard error is closed"); }

TEST(FailureLine, AnythingThrownIsOneLineAndStatusOne) {
  const struct {
    const char* what;
    std::function<int()> body;
    std::string line;
  } cases[] = {
      {"a standard exception", []() -> int { throw std::logic_error("no such row"); },
       "vellmark-cli: no such row\n"},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, "vellmark-cli: out of memory\n"},
      {"a number", []() -> int { throw 7; }, "vellmark-cli: a failure of no known kind\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    said.clear();
    EXPECT_EQ(cli::runToOneLine(c.body, sayInto), 1);
    EXPECT_EQ(said, c.line);
  }
}

TEST(FailureLine, ABodyThatReturnsKeepsItsStatusAndSaysNothing) {
  said.clear();
  EXPECT_EQ(cli::runToOneLine([] { return 2; }, sayInto), 2);
  EXPECT_EQ(said, "");
}

// Where the line cannot be said either, the status still is 1.
TEST(FailureLine, ALineThatCannotBeSaidStillEndsWithStatusOne) {
  EXPECT_EQ(cli::runToOneLine([]() -> int { throw std::logic_error("x"); }, sayNowhere), 1);
}

}  // namespace
