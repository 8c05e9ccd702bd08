#pragma once

// vellmark-cli run as its users run it, by the tests that hold on every system.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_program.h"

namespace cli_program {

// What a program printed as text, its lines ended by "\n" whatever ends them on this system; a
// line ended otherwise fails the test.
inline std::string asText(const std::string& printed) {
  const std::string_view end = testing_support::textLineEnd();
  std::string text;
  for (std::size_t at = 0; at < printed.size();) {
    if (printed.compare(at, end.size(), end) == 0) {
      text += '\n';
      at += end.size();
      continue;
    }
    if (printed[at] == '\n') ADD_FAILURE() << "a line ends in a bare line feed: " << printed;
    text += printed[at++];
  }
  return text;
}

enum class Output { text, bytes };

// Runs vellmark-cli with the arguments. Standard error is text; standard output is text too
// unless it carries bytes (a patch), which come back as they were printed.
inline testing_support::ProgramResult cli(const std::vector<std::string>& arguments,
                                          Output output = Output::text) {
  auto result = testing_support::runProgram(VELLMARK_CLI, arguments);
  result.err = asText(result.err);
  if (output == Output::text) result.out = asText(result.out);
  return result;
}

// info's lines as label and value.
inline std::map<std::string, std::string> fields(const std::string& report) {
  std::map<std::string, std::string> values;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(": ");
    values[line.substr(0, colon)] = colon == std::string::npos ? "" : line.substr(colon + 2);
  }
  return values;
}

}  // namespace cli_program
