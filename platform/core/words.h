#pragma once

// Words as the messages give them: letters folded to one case, ASCII only, an abbreviation's
// article, and a list joined as a sentence says it ("U, E or J") or as a synopsis offers it
// ("U|E|J").

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

constexpr char asciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char asciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether `text` ends in `end`, the letters of either in any case.
constexpr bool endsInAnyCase(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         std::equal(end.begin(), end.end(), text.end() - static_cast<long>(end.size()),
                    [](char a, char b) { return asciiLower(a) == asciiLower(b); });
}

// An abbreviation read letter by letter, after the article its first letter's name takes: "an
// IPS", "a BPS".
inline std::string withArticle(std::string_view letters) {
  const bool vowelSound =
      !letters.empty() &&
      std::string_view("AEFHILMNORSX").find(asciiUpper(letters[0])) != std::string_view::npos;
  return (vowelSound ? "an " : "a ") + std::string(letters);
}

// The words `word` makes of each item, `between` them and `last` before the last one.
template <class Items, class Word>
std::string joinedWords(const Items& items, Word word, std::string_view between,
                        std::string_view last) {
  std::string text;
  std::size_t left = std::size(items);
  for (const auto& item : items) {
    text += word(item);
    if (--left > 0) text += left == 1 ? last : between;
  }
  return text;
}

template <class Items, class Word>
std::string joinedWords(const Items& items, Word word, std::string_view between) {
  return joinedWords(items, word, between, between);
}

}  // namespace platform
