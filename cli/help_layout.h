#pragma once

// The help's layout: words wrapped to fit 80 columns, and option lines whose descriptions start
// at one column.

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The longest line, its line end left out: every line fits in 80 columns with it.
inline constexpr std::size_t kHelpWidth = 79;
// Where an option line's description starts.
inline constexpr std::size_t kDescriptionColumn = 23;

// The words, a space between, in lines of kHelpWidth at most: the first after `lead`, the others
// after `indent` spaces. A word longer than a line has a line of its own. Ends in a line end.
std::string wrapped(const std::vector<std::string>& words, std::string_view lead,
                    std::size_t indent);
// The text's words, split at spaces and line ends; a blank line ("\n\n") starts a paragraph.
std::string wrapped(std::string_view text, std::string_view lead = "", std::size_t indent = 0);

// "  NAMES" padded to the description column, then the description, wrapped to go on there.
// Names that reach the column have the description on the next line.
std::string optionLine(std::string_view names, std::string_view description);

}  // namespace cli
