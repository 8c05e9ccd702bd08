#pragma once

// What a replacing file keeps of the file it replaces.

#include <string>

namespace platform::posix {

// A file written over another keeps the replaced file's owner and group where the system
// allows, its mode, and, as cp --preserve keeps them, its access control list (whose mask the
// group bits of the mode are) and its extended attributes. Whatever cannot be kept is left as
// the new file has it.
void keepAttributes(int folder, const std::string& replacedName, int newFile);

}  // namespace platform::posix
