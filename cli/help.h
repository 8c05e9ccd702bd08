#pragma once

// What --help prints, made from the command table.

#include <optional>
#include <string>

#include "cli/command_table.h"

namespace cli {

// The usage of one command, or of them all.
std::string usage(std::optional<Action> command = std::nullopt);

// The option's names as the help and the synopsis write them: "-o, --output PATCH".
std::string optionNames(const OptionEntry& entry);

}  // namespace cli
