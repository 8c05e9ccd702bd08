// The help's layout: option lines padded to their column, names too long for it, and words
// wrapped within 80 columns, none lost.

#include "cli/help_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(HelpLayout, AnOptionsDescriptionStartsAtItsColumn) {
  EXPECT_EQ(cli::optionLine("--force", "replace it"), "  --force              replace it\n");
  // Names that leave no two spaces before the column put the description on a line of its own.
  EXPECT_EQ(cli::optionLine("--format ips|bps|xyz", "the format"),
            "  --format ips|bps|xyz\n                       the format\n");
}

TEST(HelpLayout, WordsWrapWithin80ColumnsInTheirOrder) {
  std::string text;
  for (int word = 0; word < 60; ++word) text += "word" + std::to_string(word) + " ";
  const std::string lines = cli::optionLine("-o, --output PATCH", text);
  std::istringstream in(lines);
  std::string rejoined, line;
  for (bool first = true; std::getline(in, line); first = false) {
    EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(line.find_first_not_of(' ', first ? 20 : 0), 23u) << line;
    rejoined += line.substr(23) + " ";
  }
  EXPECT_EQ(rejoined, text);
  // A blank line starts a paragraph; a word longer than a line has one of its own.
  EXPECT_EQ(cli::wrapped("one two\n\nthree"), "one two\n\nthree\n");
  const std::string longWord(90, 'x');
  EXPECT_EQ(cli::wrapped("a " + longWord + " b"), "a\n" + longWord + "\nb\n");
}

}  // namespace
