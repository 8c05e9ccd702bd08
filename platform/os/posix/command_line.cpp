// The command line on POSIX: the arguments as they came, and the locale's character set.

#include "platform/os/command_line.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace platform {

// File names are bytes here, and stay as they are.
std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// Asked of a locale of its own: the process's stays "C", which nothing else then depends on.
bool userTextIsUtf8() {
  const locale_t user = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return false;
  const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  ::freelocale(user);
  return utf8;
}

}  // namespace platform
