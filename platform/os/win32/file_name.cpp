#include "platform/os/file_name.h"

namespace platform {

// Both slashes, and the colon after a drive letter.
const char* const kPathSeparators = "/\\:";

}  // namespace platform
