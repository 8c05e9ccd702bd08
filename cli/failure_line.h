#pragma once

// The last word on a failure nothing else caught: one line and exit status 1, never an abort.

#include <functional>
#include <string>

namespace cli {

// Runs `body` and returns its exit status. An exception it lets out is said on one line through
// `say` ("vellmark-cli: out of memory" for std::bad_alloc, the exception's own words for another,
// a line of its own for one of no standard type), and the status is 1.
int runToOneLine(const std::function<int()>& body, void (*say)(const std::string& line));

}  // namespace cli
