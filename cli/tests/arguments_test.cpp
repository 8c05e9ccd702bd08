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
    EXPECT_EQ(line.find("the release, "), 23u) << line;
    std::string named;
    for (const char c : line.substr(23 + 13, line.find(", whose") - 23 - 13))
      if (c >= 'A' && c <= 'Z') named += c;
    EXPECT_EQ(named, listed) << line;
  }
}

}  // namespace
