// vellmark-cli's entry: the command line read, the command run, its messages on standard error
// unless that is one of the command's files.

#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/failure_line.h"
#include "cli/quoting.h"
#include "cli/streams_on_files.h"
#include "platform/os/command_line.h"
#include "platform/os/new_file.h"
#include "platform/os/process_start.h"

namespace {

// Off where standard error is one of the command's files: the exit status is all that is told.
bool messagesSaid = true;

void say(const std::string& text) {
  if (messagesSaid) platform::writeStandardErrorText(text);
}

int runCommandLine(int argc, char** argv) {
  const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
  cli::Request request;
  try {
    request = cli::parseArguments(arguments);
  } catch (const cli::UsageError& error) {
    messagesSaid = !cli::errorAmongWords(arguments);
    say(std::string("vellmark-cli: ") + error.what() +
        "\nTry 'vellmark-cli --help' for more information.\n");
    return cli::kBadUsage;
  }
  messagesSaid = !cli::errorAmongFilesOf(request);
  std::ostringstream err;
  try {
    const int status = cli::run(request, err);
    say(err.str());
    return status;
  } catch (...) {
    // What the command said before it failed comes first.
    say(err.str());
    throw;
  }
}

}  // namespace

int main(int argc, char** argv) {
  platform::startProcess();
  cli::showUtf8(platform::userTextIsUtf8());
  return cli::runToOneLine([&] { return runCommandLine(argc, argv); }, say);
}
