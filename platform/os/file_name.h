#pragma once

// File names as this system reads them: a path's last part and its folder, and the names that are
// devices wherever they are.

#include <string>

namespace platform {

// The part of a path after its last separator, and the part up to and with it (empty when the
// path has none), by this system's separators.
std::string fileNameOf(const std::string& path);
std::string folderOf(const std::string& path);

// Whether the system takes the name for one of its devices whatever folder it names (Windows'
// NUL, CON, COM1, ...): such a name is never a file, and may not even open.
bool namesADevice(const std::string& fileName);

// Whether the last part of the name is longer than this system takes for one file's name: 255
// bytes on Linux, 255 UTF-16 characters on Windows.
bool nameTooLong(const std::string& fileName);
// The name as the system takes it: on Windows without the dots and spaces that end its last part
// ("rom.nes. " is rom.nes), but for a \\?\ name, taken as written; elsewhere the name itself.
std::string nameAsTaken(const std::string& fileName);

// Whether the folder that holds the named file exists, and is a folder: where it is not, the name
// can neither open nor make a file, and the window calls it an invalid file name.
bool holdingFolderExists(const std::string& fileName);

// This system's path separators.
extern const char* const kPathSeparators;

}  // namespace platform
