#pragma once

#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace cli_testing {

// Runs the vellmark-cli this build made with the arguments; both outputs with their lines ending
// in LF, as the cases shared by every system expect them.
testing_support::ProgramResult runCli(const std::vector<std::string>& arguments);

}  // namespace cli_testing
