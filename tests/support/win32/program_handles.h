#pragma once

// Starting a program on Windows, for the tests that need its command line or its handles.

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace testing_support {

// The command line that gives the program exactly these arguments, as CommandLineToArgvW and
// the C run-time split one: each argument quoted, its quotes and the backslashes before them
// escaped.
std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments);

// runProgram with standard output and standard error sent to these handles instead of
// collected, each where it is given.
ProgramResult runProgramWith(const std::string& program, const std::vector<std::string>& arguments,
                             HANDLE outputTo, HANDLE errorTo);

}  // namespace testing_support
