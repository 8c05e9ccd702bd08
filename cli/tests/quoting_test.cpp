// Words and names in messages: quoted as a shell takes them, and only text.

#include "cli/quoting.h"

#include <gtest/gtest.h>

namespace {

TEST(Quoting, WordsAndNamesShowOnlyText) {
  const struct {
    std::string text, word, name;
  } cases[] = {
      {"game.nes", "'game.nes'", "game.nes"},
      {"", "''", ""},
      {"\xC3\xA9t\xC3\xA9.nes", "'\xC3\xA9t\xC3\xA9.nes'", "\xC3\xA9t\xC3\xA9.nes"},  // UTF-8 stays
      {"a\x1B[2Jb", "'a'$'\\033''[2Jb'", "'a'$'\\033''[2Jb'"},                        // an escape
      {"a\nb", "'a'$'\\012''b'", "'a'$'\\012''b'"},
      {"\x7F", "$'\\177'", "$'\\177'"},
      {"rom\xFF.nes", "'rom'$'\\377''.nes'", "'rom'$'\\377''.nes'"},  // not UTF-8
      {"\xC2\x9B"
       "1m",
       "$'\\302'$'\\233''1m'", "$'\\302'$'\\233''1m'"},  // C1's CSI
      {"it's\t", "'it'\\''s'$'\\011'", "'it'\\''s'$'\\011'"},
      {"\xED\xA0\x80", "$'\\355'$'\\240'$'\\200'", "$'\\355'$'\\240'$'\\200'"},  // a lone surrogate
      // Bidirectional controls: U+202E (right-to-left override) and U+2066 (isolate).
      {"gpj\xE2\x80\xAE.nes", "'gpj'$'\\342'$'\\200'$'\\256''.nes'",
       "'gpj'$'\\342'$'\\200'$'\\256''.nes'"},
      {"\xE2\x81\xA6x", "$'\\342'$'\\201'$'\\246''x'", "$'\\342'$'\\201'$'\\246''x'"},
      {"\xE2\x80\x94", "'\xE2\x80\x94'", "\xE2\x80\x94"},  // a dash beside them stays
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cli::quotedWord(c.text), c.word) << c.text;
    EXPECT_EQ(cli::shownName(c.text), c.name) << c.text;
  }
}

// A single quote alone is shown in double quotes, unless the word holds what the shell acts on
// there.
TEST(Quoting, AWordWithASingleQuoteIsDoubleQuoted) {
  const struct {
    std::string text, word;
  } cases[] = {
      {"it's", "\"it's\""},
      {"'", "\"'\""},
      {"it's $HOME", "'it'\\''s $HOME'"},
      {"say \"it's\"", "'say \"it'\\''s\"'"},
      {"it's!", "'it'\\''s!'"},
      {"it`s'", "'it`s'\\'''"},
      {"a\\b's", "'a\\b'\\''s'"},
  };
  for (const auto& c : cases) EXPECT_EQ(cli::quotedWord(c.text), c.word) << c.text;
  EXPECT_EQ(cli::shownName("it's"), "it's");
}

// Where the user's text is not UTF-8, a byte outside ASCII would show as some other character.
TEST(Quoting, OutsideUtf8OnlyAsciiIsShownAsItIs) {
  cli::showUtf8(false);
  EXPECT_EQ(cli::shownName("\xC3\xA9t\xC3\xA9.nes"), "$'\\303'$'\\251''t'$'\\303'$'\\251''.nes'");
  EXPECT_EQ(cli::quotedWord("caf\xC3\xA9"), "'caf'$'\\303'$'\\251'");
  EXPECT_EQ(cli::shownName("plain.nes"), "plain.nes");
  cli::showUtf8(true);
  EXPECT_EQ(cli::shownName("\xC3\xA9.nes"), "\xC3\xA9.nes");
}

}  // namespace
