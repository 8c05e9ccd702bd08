#pragma once

// Every release's letter as the messages list them, "U or E", for the tests of those messages;
// how a list is worded is the list joiner's, tested beside it.

#include <string>

#include "platform/core/words.h"
#include "rom/releases.h"

namespace cli_program {

inline std::string releaseLetters() {
  return platform::joinedWords(
      rom::kReleases, [](const rom::Release& release) { return release.letter; }, ", ", " or ");
}

}  // namespace cli_program
