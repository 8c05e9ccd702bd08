#pragma once

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out, err;
};

// Runs a program with the arguments and collects its exit status and both outputs. The child
// runs inChild, when given, just before it starts the program: to lower a limit, close a
// descriptor or drop privileges there. It returns false when it cannot.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::function<bool()>& inChild = {});

}  // namespace testing_support
