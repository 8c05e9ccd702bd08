// The program's I/O error codes for POSIX error numbers.

#include "platform/os/errno_codes.h"

#include <cerrno>

#include "platform/core/io_codes.h"

namespace platform {

int codeForErrno(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return kInvalidFilename;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kFileAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case ELOOP:
      return kTooManyLinks;
    default:
      return systemErrorCode(error);
  }
}

}  // namespace platform
