#include "platform/os/command_line.h"

namespace platform {

// A page has no command line; under Node the arguments after the script's name, as UTF-8.
std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Names and messages come from JavaScript's strings, handed over as UTF-8.
bool userTextIsUtf8() { return true; }

}  // namespace platform
