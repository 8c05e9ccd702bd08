// POSIX file names: one separator, and no name a device by itself.

#include "platform/os/file_name.h"

#include <sys/stat.h>

#include <climits>

namespace platform {

// One separator: a backslash is an ordinary character of a name here.
const char* const kPathSeparators = "/";

// Devices are files of their own here, in /dev or wherever a node is made: no name is one by
// itself.
bool namesADevice(const std::string&) { return false; }

// NAME_MAX, as the file systems Linux has take it.
bool nameTooLong(const std::string& fileName) { return fileNameOf(fileName).size() > NAME_MAX; }
// A name ends where it ends: dots and spaces are a name's own characters.
std::string nameAsTaken(const std::string& fileName) { return fileName; }

bool holdingFolderExists(const std::string& fileName) {
  const std::string named = folderOf(fileName);
  const std::string folder = named.empty() ? "." : named;
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace platform
