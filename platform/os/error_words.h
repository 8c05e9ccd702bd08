#pragma once

// What the system itself says of an error number.

#include <string>

namespace platform {

// The system's own words for the failure an I/O error code reports, when the code is a system
// error number that has no message of its own ("File too large"; on Windows FormatMessage's text,
// without its closing full stop); empty for every other code. The command line adds them to
// "I/O error n"; the window shows its own texts only.
std::string systemErrorWords(int errorCode);

}  // namespace platform
