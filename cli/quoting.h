#pragma once

// Words and names as the messages show them.

#include <string>

namespace cli {

// A word from the command line as a message shows it, quoted: 'word', or "it's" for a word with
// a single quote and nothing the shell acts on inside double quotes. A name as a message shows
// it: as it is, but quoted where the system takes it without its end (the dots and spaces that
// end a name on Windows). Either way, a word holding bytes a terminal would act on (control
// characters, escapes, bytes that are not UTF-8, or outside ASCII where the user's text is not
// UTF-8) is shown as the shell writes it, as GNU tools do: 'a'$'\033''b', so that no message sends
// a terminal anything but text.
std::string quotedWord(const std::string& word);
std::string shownName(const std::string& name);

// Whether the user's text is UTF-8, as it is until told otherwise; where it is not (LC_ALL=C),
// only ASCII is shown as it is.
void showUtf8(bool utf8);

}  // namespace cli
