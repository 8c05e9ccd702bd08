// A path's file name and folder, by the system's separators.

#include "platform/os/file_name.h"

namespace platform {

std::string fileNameOf(const std::string& path) {
  const auto separator = path.find_last_of(kPathSeparators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string folderOf(const std::string& path) {
  const auto separator = path.find_last_of(kPathSeparators);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace platform
