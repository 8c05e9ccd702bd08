#pragma once

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, as UTF-8 text.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace platform
