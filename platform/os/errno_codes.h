#pragma once

// The program's I/O error codes for POSIX error numbers: the one table, for every file layer
// whose system speaks them (POSIX, and the browser's, whose failures are named as they are).

#include <string_view>

namespace platform {

// The code the program reports for an operating-system error number: a missing file, a bad
// name, too many open files, refused access and a full disk get the codes of their rows; any
// other number is reported as itself, apart from the rows' codes.
int codeForErrno(int error);

// The same by the number's name ("ENOENT"), as the browser's file layer names a failure; a name
// the table does not tell apart is EIO's.
int codeForErrnoNamed(std::string_view name);

}  // namespace platform
