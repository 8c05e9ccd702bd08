#pragma once

// The commands carried out from a request, and the exit statuses.

#include <iosfwd>

#include "cli/arguments.h"

namespace cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFileFailure = 1;
inline constexpr int kBadUsage = 2;

// Carries out a request, writing its results to standard output. A file failure is reported
// on `err` with the file's name and the window's words for it. Returns the exit status.
int run(const Request& request, std::ostream& err);

}  // namespace cli
