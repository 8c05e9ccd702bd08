#include "platform/os/file_name.h"

namespace platform {
namespace {

// Both slashes, and the colon after a drive letter.
std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\:"); }

}  // namespace

std::string fileNameOf(const std::string& path) {
  const auto separator = lastSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string folderOf(const std::string& path) {
  const auto separator = lastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

}  // namespace platform
