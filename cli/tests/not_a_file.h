#pragma once

// What the shared suite offers the program where a file is wanted and none is: a folder on every
// system, and each system's own (defined beside each system's tests).

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace cli_program {

struct NotAFile {
  std::string name;
  // Fails the test unless what the name is was left as it was and nothing was made for it.
  std::function<void()> leftAlone;
  std::string shown = {};  // as a message shows the name, where that is not as it is
};

std::vector<NotAFile> systemsNotAFiles(const testing_support::TempFolder& folder);

}  // namespace cli_program
