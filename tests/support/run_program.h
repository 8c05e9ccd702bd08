#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out, err;
};

// Runs a program with the arguments and collects its exit status and both outputs.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace testing_support
