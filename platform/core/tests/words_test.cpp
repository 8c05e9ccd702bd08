// Words as the messages give them: the case fold and the list joiner's grammar.

#include "platform/core/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// After each item, joinedWords counts those left: with U, E and J, two left gives ", ", one left
// gives " or ", none left adds nothing.
std::string sentence(const std::vector<std::string>& items) {
  return platform::joinedWords(
      items, [](const std::string& item) { return item; }, ", ", " or ");
}

TEST(Words, AListReadsAsASentenceOrAChoice) {
  EXPECT_EQ(sentence({}), "");
  EXPECT_EQ(sentence({"U"}), "U");
  EXPECT_EQ(sentence({"U", "E"}), "U or E");
  EXPECT_EQ(sentence({"U", "E", "J"}), "U, E or J");
  // Without a separate last separator, the same "|" also goes before the final item.
  EXPECT_EQ(platform::joinedWords(
                std::vector<char>{'U', 'E', 'J'}, [](char c) { return c; }, "|"),
            "U|E|J");
}

TEST(Words, OnlyAsciiLettersFoldTheirCase) {
  EXPECT_EQ(platform::asciiLower('E'), 'e');
  EXPECT_EQ(platform::asciiUpper('e'), 'E');
  // '@' and '[' sit just outside A to Z, '`' and '{' just outside a to z, so an off-by-one range
  // bound fails here.
  for (const char unchanged : {'5', '.', '@', '[', '`', '{', '\xC9'}) {
    EXPECT_EQ(platform::asciiLower(unchanged), unchanged);
    EXPECT_EQ(platform::asciiUpper(unchanged), unchanged);
  }
  EXPECT_TRUE(platform::endsInAnyCase("edit.BpS", ".bps"));
  EXPECT_TRUE(platform::endsInAnyCase(".bps", ".BPS"));
  // Three characters cannot end in four: the size check must come before the comparison, which
  // would otherwise start ahead of the text.
  EXPECT_FALSE(platform::endsInAnyCase("bps", ".bps"));
  EXPECT_FALSE(platform::endsInAnyCase("edit.bps.bak", ".bps"));
}

// The lookup folds only the first letter and the text keeps its case; U is said "you", hence "a".
// Empty text must skip the lookup, as it has no first letter.
TEST(Words, AnAbbreviationTakesTheArticleOfItsFirstLettersName) {
  const struct {
    const char* letters;
    const char* said;
  } cases[] = {{"IPS", "an IPS"}, {"BPS", "a BPS"}, {"NES", "an NES"}, {"ups", "a ups"},
               {"XML", "an XML"}, {"UPS", "a UPS"}, {"", "a "}};
  for (const auto& c : cases) EXPECT_EQ(platform::withArticle(c.letters), c.said);
}

}  // namespace
