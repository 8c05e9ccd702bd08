// The help's layout: wrapping and option lines.

#include "cli/help_layout.h"

#include <sstream>

namespace cli {
namespace {

// Lays text out in lines by building one string and measuring from its last line start. Text is
// split into words here, and both the paragraph form and optionLine() hand those words to the word
// form of wrapped(), the one place where lines are broken. Lengths are counted in bytes, so a
// character outside ASCII counts as more than one column.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

}  // namespace

std::string wrapped(const std::vector<std::string>& words, std::string_view lead,
                    std::size_t indent) {
  std::string text(lead);
  // The lead may hold a line end, as optionLine() makes it for long names; only what follows it
  // counts towards the first line.
  std::size_t lineStart = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  bool lineEmpty = true;
  for (const std::string& word : words) {
    const std::size_t length = text.size() - lineStart;
    // The 1 is the space before the word. A line holding only its lead or indent is never broken,
    // so an overlong word cannot leave an empty line behind.
    if (!lineEmpty && length + 1 + word.size() > kHelpWidth) {
      text += '\n';
      lineStart = text.size();
      text.append(indent, ' ');
      lineEmpty = true;
    }
    if (!lineEmpty) text += ' ';
    text += word;
    lineEmpty = false;
  }
  return text + '\n';
}

std::string wrapped(std::string_view text, std::string_view lead, std::size_t indent) {
  std::string lines;
  for (std::size_t at = 0; at <= text.size();) {
    const auto end = std::min(text.find("\n\n", at), text.size());
    if (!lines.empty()) lines += '\n';
    // Only the first paragraph gets the lead and the indent. Empty text still makes one pass and
    // gives the lead and a line end.
    lines += wrapped(wordsOf(text.substr(at, end - at)), lines.empty() ? lead : "",
                     lines.empty() ? indent : 0);
    at = end + 2;
  }
  return lines;
}

std::string optionLine(std::string_view names, std::string_view description) {
  std::string lead = "  " + std::string(names);
  // At least two spaces part names and description: 19 characters of names make a lead of 21 and
  // just fit in 23, while 20 go on a line of their own. This also keeps the subtraction below from
  // going under zero.
  if (lead.size() + 2 > kDescriptionColumn) lead += '\n';
  const auto lineEnd = lead.rfind('\n');
  const std::size_t lineStart = lineEnd == std::string::npos ? 0 : lineEnd + 1;
  lead.append(kDescriptionColumn - (lead.size() - lineStart), ' ');
  return wrapped(wordsOf(description), lead, kDescriptionColumn);
}

}  // namespace cli
