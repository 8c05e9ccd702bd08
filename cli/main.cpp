#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/quoting.h"
#include "platform/os/command_line.h"
#include "platform/os/new_file.h"
#include "platform/os/process_start.h"

namespace {

// Made before anything can run out of memory, so that saying so needs none.
const std::string kOutOfMemory = "vellmark-cli: out of memory\n";

int runCommandLine(int argc, char** argv) {
  const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
  cli::Request request;
  try {
    request = cli::parseArguments(arguments);
  } catch (const cli::UsageError& error) {
    platform::writeStandardErrorText(std::string("vellmark-cli: ") + error.what() +
                                     "\nTry 'vellmark-cli --help' for more information.\n");
    return cli::kBadUsage;
  }
  std::ostringstream err;
  const int status = cli::run(request, err);
  platform::writeStandardErrorText(err.str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  platform::startProcess();
  cli::showUtf8(platform::userTextIsUtf8());
  try {
    return runCommandLine(argc, argv);
  } catch (const std::bad_alloc&) {
    try {
      platform::writeStandardErrorText(kOutOfMemory);
    } catch (...) {
      // Nowhere left to say so.
    }
    return cli::kFileFailure;
  }
}
