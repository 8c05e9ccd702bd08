#pragma once

#include <string>

namespace platform {

// The part of a path after its last separator, and the part up to and with it (empty when the
// path has none), by this system's separators.
std::string fileNameOf(const std::string& path);
std::string folderOf(const std::string& path);

// This system's path separators.
extern const char* const kPathSeparators;

}  // namespace platform
