#pragma once

#include <iosfwd>

#include "cli/arguments.h"

namespace cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFileFailure = 1;
inline constexpr int kBadUsage = 2;

// Carries out a request; file failures are reported on `err` as the window's error box
// words them. Returns the exit status.
int run(const Request& request, std::ostream& out, std::ostream& err);

}  // namespace cli
