/*
 * Turns errno values into the program's own I/O codes, and for a failed open tells a missing file
 * from a missing folder.
 */
#include "platform/errno_codes.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/io_codes.h"

namespace platform {
namespace {

bool folderExists(const std::string& fileName) {
  const auto slash = fileName.find_last_of('/');
  // The slash stays in the folder, so "/a" gives "/" and not an empty name; a bare name is looked
  // for in the current folder.
  const std::string folder = slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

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
    default:
      return systemErrorCode(error);
  }
}

int codeForOpenErrno(int error, const std::string& fileName) {
  // ENOENT covers both cases.
  if (error == ENOENT && !folderExists(fileName)) return kInvalidFilename;
  return codeForErrno(error);
}

}  // namespace platform
