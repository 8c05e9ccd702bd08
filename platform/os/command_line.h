#pragma once

// The program's arguments as UTF-8, and whether the user's own text is UTF-8.

#include <string>
#include <vector>

namespace platform {

// The program's arguments after its name, as UTF-8 text.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Whether the user's text is UTF-8, the program's own: by the locale the environment names
// (LANG, LC_ALL, LC_CTYPE) where text is bytes, always where the system is given characters.
bool userTextIsUtf8();

}  // namespace platform
