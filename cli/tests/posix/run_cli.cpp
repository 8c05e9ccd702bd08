/*
 * Runs VELLMARK_CLI through runProgram, with no setup step in the child.
 */
#include "cli/tests/run_cli.h"

namespace cli_testing {

testing_support::ProgramResult runCli(const std::vector<std::string>& arguments) {
  return testing_support::runProgram(VELLMARK_CLI, arguments);
}

}  // namespace cli_testing
