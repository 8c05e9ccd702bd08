#pragma once

#include <string>

namespace cli {

// A word from the command line as a message shows it, quoted: 'word'. A name as a message shows
// it: as it is. Either way, a word holding bytes a terminal would act on (control characters,
// escapes, bytes that are not UTF-8) is shown as the shell writes it, as GNU tools do:
// 'a'$'\033''b', so that no message sends a terminal anything but text.
std::string quotedWord(const std::string& word);
std::string shownName(const std::string& name);

}  // namespace cli
