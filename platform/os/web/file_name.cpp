#include "platform/os/file_name.h"

namespace platform {

// A chosen file's name has no folder; a path under Node has POSIX's separator.
const char* const kPathSeparators = "/";

// The browser gives files, never devices.
bool namesADevice(const std::string&) { return false; }

}  // namespace platform
