#include "platform/os/command_line.h"

namespace platform {

// File names are bytes here, and stay as they are.
std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace platform
