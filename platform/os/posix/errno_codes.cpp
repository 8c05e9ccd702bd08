// A failed open's code, by its error number and the name opened.

#include "platform/os/posix/errno_codes.h"

#include <cerrno>

#include "platform/core/io_codes.h"
#include "platform/os/errno_codes.h"
#include "platform/os/file_name.h"

namespace platform {

int codeForOpenErrno(int error, const std::string& fileName) {
  if (error == ENOENT && !holdingFolderExists(fileName)) return kInvalidFilename;
  return codeForErrno(error);
}

}  // namespace platform
