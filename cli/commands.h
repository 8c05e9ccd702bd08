#pragma once

// The commands carried out from a request, and the exit statuses.

#include <iosfwd>

#include "cli/arguments.h"

namespace cli {

inline constexpr int kSuccess = 0;
inline constexpr int kFileFailure = 1;
inline constexpr int kBadUsage = 2;

// Each command as the command table runs it: its results on standard output, its notes on `err`,
// its failures thrown for run() to report.
int show(const Request& request, std::ostream& err);
int set(const Request& request, std::ostream& err);
int patch(const Request& request, std::ostream& err);
int info(const Request& request, std::ostream& err);
int help(const Request& request, std::ostream& err);

// Carries out a request, writing its results to standard output. A file failure is reported
// on `err` with the file's name and the window's words for it. Returns the exit status.
int run(const Request& request, std::ostream& err);

}  // namespace cli
