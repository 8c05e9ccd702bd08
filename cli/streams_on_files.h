#pragma once

// Whether standard output or standard error is one of the files the command line names, so that
// nothing is ever printed into a ROM or a patch of the call.

#include <optional>
#include <string>
#include <vector>

#include "cli/arguments.h"

namespace cli {

// What standard output is among the request's ROMs, or info's files, as its refusal says it
// ("the ROM itself"); nothing when it is none of them.
std::optional<std::string> outputAmongFilesOf(const Request& request);

// Whether standard error is one of the request's files: then nothing at all is said there.
bool errorAmongFilesOf(const Request& request);

// The same of a command line that could not be read into a request: each word, and the value of
// each "--option=value", taken for a name.
bool errorAmongWords(const std::vector<std::string>& arguments);

}  // namespace cli
