#include "platform/os/file_name.h"

namespace platform {

// One separator: a backslash is an ordinary character of a name here.
const char* const kPathSeparators = "/";

}  // namespace platform
