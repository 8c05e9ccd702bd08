#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <optional>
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

TEST(Arguments, TheRegionLetterIsTakenInEitherCase) {
  const struct {
    std::vector<std::string> arguments;
    const char* region;
  } cases[] = {
      {{"show", "rom.nes"}, "Marble Madness (U)"},
      {{"show", "rom.nes", "--region", "U"}, "Marble Madness (U)"},
      {{"show", "rom.nes", "--region", "u"}, "Marble Madness (U)"},
      {{"show", "rom.nes", "--region", "E"}, "Marble Madness (E)"},
      {{"show", "rom.nes", "--region=e"}, "Marble Madness (E)"},
      {{"set", "rom.nes", "--region", "e", "1", "2", "3", "4", "5", "6"}, "Marble Madness (E)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    EXPECT_EQ(parseArguments(c.arguments).region, c.region);
  }
  for (const rom::Release& release : rom::kReleases) {
    const char lower = static_cast<char>(release.letter - 'A' + 'a');
    EXPECT_EQ(parseArguments({"show", "rom.nes", "--region", {lower}}).region, release.label);
  }
}

TEST(Arguments, ALetterOfNoReleaseIsRefusedNamingEveryRelease) {
  const struct {
    const char* letter;
    const char* refusal;
  } cases[] = {
      {"Q", "'Q' is not a region: use U or E"},
      {"q", "'q' is not a region: use U or E"},
      {"EE", "'EE' is not a region: use U or E"},
      {"", "'' is not a region: use U or E"},
      {"U ", "'U ' is not a region: use U or E"},
      {"\xC3\xA9", "'\xC3\xA9' is not a region: use U or E"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusalOf({"show", "rom.nes", "--region", c.letter}), c.refusal) << c.letter;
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
  EXPECT_EQ(refusalOf({"/h"}), "'/h' is not a command: use info, show, set or patch");
}

// Every command's help and the whole help offer each release by its letter.
TEST(Arguments, TheHelpOffersEveryRelease) {
  std::string choice, listed;
  for (const rom::Release& release : rom::kReleases) {
    choice += std::string(choice.empty() ? "" : "|") + release.letter;
    listed += release.letter;
  }
  for (const auto command : {std::optional<Action>{}, std::optional{Action::Show},
                             std::optional{Action::Set}, std::optional{Action::Patch}}) {
    const std::string help = cli::usage(command);
    SCOPED_TRACE(help);
    EXPECT_NE(help.find(" ROM [--region " + choice + "]"), std::string::npos);
    const auto option = help.find("\n  --region " + choice + " ");
    ASSERT_NE(option, std::string::npos);
    const std::string line = help.substr(option + 1, help.find('\n', option + 1) - option - 1);
    EXPECT_EQ(line.find("the release the ROM holds: "), 23u) << line;
    std::string named;
    for (const char c : line.substr(23 + 27))
      if (c >= 'A' && c <= 'Z') named += c;
    EXPECT_EQ(named, listed) << line;
  }
}

}  // namespace
