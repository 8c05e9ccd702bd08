#pragma once

// The program's I/O error codes for POSIX error numbers (../errno_codes.h), and for a failed open.

#include <string>

#include "platform/os/errno_codes.h"

namespace platform {

// The same for a failed open of the named file: a missing file whose folder is missing too is
// an invalid name.
int codeForOpenErrno(int error, const std::string& fileName);

}  // namespace platform
