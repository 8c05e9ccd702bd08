#pragma once

// The program's I/O error codes for POSIX error numbers.

#include <string>

namespace platform {

// The code the program reports for an operating-system error number: a missing file, a bad
// name, too many open files, refused access and a full disk get the codes of their rows; any
// other number is reported as itself, apart from the rows' codes.
int codeForErrno(int error);

// The same for a failed open of the named file: a missing file whose folder is missing too is
// an invalid name.
int codeForOpenErrno(int error, const std::string& fileName);

}  // namespace platform
