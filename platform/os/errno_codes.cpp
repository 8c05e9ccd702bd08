// The program's I/O error codes for POSIX error numbers.

#include "platform/os/errno_codes.h"

#include <cerrno>

#include "platform/core/io_codes.h"

namespace platform {
namespace {

struct ErrnoRow {
  int number;
  std::string_view name;
  int code;
};

// The numbers the error box tells apart; any other is reported as itself.
constexpr ErrnoRow kRows[] = {
    {ENOENT, "ENOENT", kFileNotFound},
    {ENOTDIR, "ENOTDIR", kInvalidFilename},
    {ENAMETOOLONG, "ENAMETOOLONG", kInvalidFilename},
    {EMFILE, "EMFILE", kTooManyOpenFiles},
    {ENFILE, "ENFILE", kTooManyOpenFiles},
    {EACCES, "EACCES", kFileAccessDenied},
    {EPERM, "EPERM", kFileAccessDenied},
    {EROFS, "EROFS", kFileAccessDenied},
    {EISDIR, "EISDIR", kFileAccessDenied},
    {ETXTBSY, "ETXTBSY", kFileAccessDenied},
    {ENOSPC, "ENOSPC", kDiskFull},
    {EDQUOT, "EDQUOT", kDiskFull},
    {ELOOP, "ELOOP", kTooManyLinks},
};

}  // namespace

int codeForErrno(int error) {
  for (const ErrnoRow& row : kRows)
    if (row.number == error) return row.code;
  return systemErrorCode(error);
}

int codeForErrnoNamed(std::string_view name) {
  for (const ErrnoRow& row : kRows)
    if (row.name == name) return row.code;
  return codeForErrno(EIO);
}

}  // namespace platform
