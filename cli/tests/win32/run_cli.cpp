#include "cli/tests/run_cli.h"

#include "cli/tests/win32/cli_process.h"

namespace cli_testing {
namespace {

// Text lines end in CR LF on Windows; the shared cases read them in LF.
std::string withLineFeeds(std::string text) {
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.erase(at, 1);
  return text;
}

}  // namespace

testing_support::ProgramResult runCli(const std::vector<std::string>& arguments) {
  const Result result = cli(arguments);
  return {static_cast<int>(result.status), withLineFeeds(result.out), withLineFeeds(result.err)};
}

}  // namespace cli_testing
