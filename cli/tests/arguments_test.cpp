// The command line read without running the program: the release, help on every system's
// way of asking, and the help as a user reads it.

#include "cli/arguments.h"
#include "cli/help.h"
#include "cli/tests/release_letters.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "rom/releases.h"

namespace {

using cli::Action;
using cli::parseArguments;

// The message a command line is refused with; empty when it is taken.
std::string refusalOf(const std::vector<std::string>& arguments) {
  try {
    parseArguments(arguments);
    return "";
  } catch (const cli::UsageError& error) {
    return error.what();
  }
}

// The release itself goes to the commands; none given leaves the choice to the ROM.
TEST(Arguments, TheRegionLetterIsTakenInEitherCase) {
  const struct {
    std::vector<std::string> arguments;
    const rom::Release* release;
  } cases[] = {
      {{"show", "rom.nes"}, nullptr},
      {{"show", "rom.nes", "--region", "U"}, &rom::kReleases[0]},
      {{"show", "rom.nes", "--region", "u"}, &rom::kReleases[0]},
      {{"show", "rom.nes", "--region", "E"}, &rom::kReleases[1]},
      {{"show", "rom.nes", "--region=e"}, &rom::kReleases[1]},
      {{"set", "rom.nes", "--region", "e", "1", "2", "3", "4", "5", "6"}, &rom::kReleases[1]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(parseArguments(c.arguments).release, c.release);
  }
  for (const rom::Release& release : rom::kReleases) {
    const char lower = static_cast<char>(release.letter - 'A' + 'a');
    EXPECT_EQ(parseArguments({"show", "rom.nes", "--region", {lower}}).release, &release);
  }
}

TEST(Arguments, ALetterOfNoReleaseIsRefusedNamingEveryRelease) {
  for (const std::string letter : {"Q", "q", "EE", "", "U ", "\xC3\xA9"})
    EXPECT_EQ(refusalOf({"show", "rom.nes", "--region", letter}),
              "'" + letter + "' is not a region: use " + cli_program::releaseLetters())
        << letter;
}

TEST(Arguments, EverySystemsWayOfAskingForHelpShowsIt) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<Action> helpOn;
  } cases[] = {
      {{"--help"}, std::nullopt},
      {{"-h"}, std::nullopt},
      {{"/?"}, std::nullopt},
      {{"-?"}, std::nullopt},
      {{"show", "-?"}, Action::Show},
      {{"set", "rom.nes", "/?"}, Action::Set},
      {{"patch", "rom.nes", "1", "-?", "-o"}, Action::Patch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const cli::Request request = parseArguments(c.arguments);
    EXPECT_EQ(request.action, Action::Help);
    EXPECT_EQ(request.helpOn, c.helpOn);
  }
  // After "--" the words are names and times, the Windows one among them.
  for (const char* word : {"/?", "-?"})
    EXPECT_EQ(parseArguments({"show", "--", word}).romFile, word);
  EXPECT_EQ(refusalOf({"/h"}), "'/h' is not a command: use show, set, patch or info");
}

// The lines of a text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where the words on a line start after its indent, or after the option that opens it ("  -o,
// --output PATCH   the patch file"): past the first two spaces in a row.
std::size_t descriptionColumn(const std::string& line) {
  const auto gap = line.find("  ", 2);
  return gap == std::string::npos ? std::string::npos : line.find_first_not_of(' ', gap);
}

const std::optional<Action> kHelps[] = {std::nullopt, Action::Info,  Action::Show,
                                        Action::Set,  Action::Patch, Action::Help};

// Each help's options say what they do from one column, and so do the lines that go on with
// them, one whose names reach that column among them.
TEST(Arguments, EveryHelpLinesUpItsOptions) {
  for (const auto command : kHelps) {
    const std::string help = cli::usage(command);
    SCOPED_TRACE(help);
    std::set<std::size_t> columns;
    bool inOptions = false;
    for (const std::string& line : linesOf(help)) {
      if (line.starts_with("  -")) {
        inOptions = true;
        if (const auto column = descriptionColumn(line); column != std::string::npos)
          columns.insert(column);
      } else if (inOptions && line.starts_with("   ")) {
        columns.insert(line.find_first_not_of(' '));
      } else {
        inOptions = false;
      }
    }
    EXPECT_EQ(columns.size(), 1u);
  }
}

// Each help that takes --region offers every release by its letter, in the synopsis and in the
// option's line, and no letter of another.
TEST(Arguments, EveryHelpOffersEveryRelease) {
  std::set<std::string> letters;
  for (const rom::Release& release : rom::kReleases) letters.insert({release.letter});
  for (const auto command : kHelps) {
    if (command == Action::Help) continue;
    const std::string help = cli::usage(command);
    SCOPED_TRACE(help);
    const std::regex offered(R"re(\[--region ([^\]]*)\])re");
    std::smatch synopsis;
    ASSERT_TRUE(std::regex_search(help, synopsis, offered));
    std::set<std::string> choices;
    std::istringstream choice(synopsis.str(1));
    for (std::string letter; std::getline(choice, letter, '|');) choices.insert(letter);
    EXPECT_EQ(choices, letters);
    const auto option = help.find("\n  --region ");
    ASSERT_NE(option, std::string::npos);
    const std::string line = help.substr(option + 1, help.find('\n', option + 1) - option - 1);
    const std::string words = line.substr(descriptionColumn(line));
    for (const std::string& letter : letters)
      EXPECT_TRUE(std::regex_search(words, std::regex("\\b" + letter + "\\b"))) << letter;
  }
}

}  // namespace
