// The command line on Windows: the arguments read from the UTF-16 command line.

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/os/command_line.h"
#include "platform/os/win32/wide_text.h"

namespace platform {

// The ANSI argv would lose every character outside the code page: the UTF-16 command line is
// read instead.
std::vector<std::string> commandLineArguments(int, char**) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::narrow(words[i]).value_or("?"));
  LocalFree(words);
  return arguments;
}

// Names and messages reach the system as UTF-16 or as UTF-8.
bool userTextIsUtf8() { return true; }

}  // namespace platform
