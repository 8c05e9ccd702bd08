#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "platform/os/command_line.h"
#include "platform/os/process_start.h"

int main(int argc, char** argv) {
  platform::startProcess();
  const std::vector<std::string> arguments = platform::commandLineArguments(argc, argv);
  cli::Request request;
  try {
    request = cli::parseArguments(arguments);
  } catch (const cli::UsageError& error) {
    std::cerr << "vellmark-cli: " << error.what() << "\n"
              << "Try 'vellmark-cli --help' for more information.\n";
    return cli::kBadUsage;
  }
  return cli::run(request, std::cerr);
}
