#pragma once

// The program's I/O error codes for POSIX error numbers: the one table, for every file layer
// whose system speaks them (POSIX, and the browser's, whose failures are named as they are).

namespace platform {

// The code the program reports for an operating-system error number: a missing file, a bad
// name, too many open files, refused access and a full disk get the codes of their rows; any
// other number is reported as itself, apart from the rows' codes.
int codeForErrno(int error);

}  // namespace platform
