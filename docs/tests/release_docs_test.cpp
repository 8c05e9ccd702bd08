// The texts that name the releases, the patch formats and the commands, read against the release
// table, the format table and the command table: a row a table gains and a text leaves out, or a
// release, format, command or option a text names that its table lacks, fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "platform/core/words.h"
#include "rom/patch_formats.h"
#include "rom/region.h"
#include "rom/releases.h"

namespace {

std::string sourceText(const std::string& path) {
  std::ifstream file(std::string(VELLMARK_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << path;
  return text.str();
}

// Each match of the pattern, its groups joined by spaces.
std::vector<std::string> found(const std::string& text, const std::string& pattern) {
  std::vector<std::string> matches;
  const std::regex expression(pattern);
  for (auto at = std::sregex_iterator(text.begin(), text.end(), expression);
       at != std::sregex_iterator(); ++at) {
    std::string joined;
    for (std::size_t group = 1; group < at->size(); ++group)
      joined += (group > 1 ? " " : "") + at->str(group);
    matches.push_back(joined);
  }
  return matches;
}

// One line for each row of the table (or of the window's releases), made by `line`.
template <class Line>
std::vector<std::string> rows(Line line, std::span<const rom::Release> releases = rom::kReleases) {
  std::vector<std::string> lines;
  for (const rom::Release& release : releases) lines.push_back(line(release));
  return lines;
}

std::string label(const rom::Release& release) { return std::string(release.label); }
// "9022 9027": the first and last byte of the release's time table.
std::string tableBytes(const rom::Release& release) {
  return std::to_string(release.tableOffset) + " " + std::to_string(release.tableOffset + 5);
}

std::string letters(const char* between) {
  return platform::joinedWords(
      rom::kReleases, [](const rom::Release& release) { return release.letter; }, between);
}

TEST(ReleaseDocs, TheCompletionOffersEveryLetter) {
  const auto offered = found(sourceText("cli/vellmark-cli.bash-completion"),
                             R"re(--region\)[^\n]*compgen -W "([^"]*)")re");
  EXPECT_EQ(offered, std::vector<std::string>{letters(" ")});
}

TEST(ReleaseDocs, TheCommandLinesManualOffersAndDescribesEveryRelease) {
  const std::string page = sourceText("docs/vellmark-cli.1.in");
  const auto choices = found(page, R"re(\\-\\-region " ([^"\]]*))re");
  EXPECT_FALSE(choices.empty());
  for (const std::string& choice : choices) EXPECT_EQ(choice, letters("|"));
  EXPECT_EQ(found(page, R"re(([A-Za-z])\s+\("([^"]*)", table at byte (\d+))re"),
            rows([](const rom::Release& release) {
              return std::string(1, release.letter) + " " + std::string(release.label) + " " +
                     std::to_string(release.tableOffset);
            }));
}

// The window picks only its two releases: its texts name those, and a release the command line
// gains is not asked of them.
TEST(ReleaseDocs, TheWindowProgramsManualGivesEachOfItsReleasesBytes) {
  const std::string page = sourceText("docs/vellmark.1.in");
  EXPECT_NE(page.find(".B \"" + rom::regionSwitchCaption() + "\""), std::string::npos);
  EXPECT_EQ(
      found(page, R"re((\d+) to (\d+) for "([^"]*)")re"),
      rows([](const rom::Release& release) { return tableBytes(release) + " " + label(release); },
           rom::kWindowReleases));
}

TEST(ReleaseDocs, TheReadmeNamesTheWindowsReleasesAndTheirBytes) {
  const std::string readme = sourceText("README.md");
  EXPECT_NE(readme.find("**" + rom::regionSwitchCaption() + "**"), std::string::npos);
  EXPECT_EQ(found(readme, R"re("([^"\n]* \([A-Za-z]\))")re"), rows(label, rom::kWindowReleases));
  EXPECT_EQ(found(readme, R"re((\d+) to (\d+) for \(([A-Za-z])\))re"),
            rows(
                [](const rom::Release& release) {
                  return tableBytes(release) + " " + std::string(1, release.letter);
                },
                rom::kWindowReleases));
}

TEST(PatchFormatDocs, TheCompletionOffersEveryFormat) {
  const auto offered = found(sourceText("cli/vellmark-cli.bash-completion"),
                             R"re(--format\)[^\n]*compgen -W "([^"]*)")re");
  EXPECT_EQ(offered, std::vector<std::string>{rom::patchFormatNames(" ", " ")});
}

TEST(PatchFormatDocs, TheCommandLinesManualOffersEveryFormatAndItsExtension) {
  const std::string page = sourceText("docs/vellmark-cli.1.in");
  const auto choices = found(page, R"re(\\-\\-format " ([^"\]]*))re");
  EXPECT_FALSE(choices.empty());
  for (const std::string& choice : choices) EXPECT_EQ(choice, rom::patchFormatNames("|", "|"));
  // "in the format its name ends in (.ips or .bps, in any case)"
  EXPECT_EQ(found(page, R"re(ends in\n\.RI \( ([^\n]*) ,\n)re"),
            std::vector<std::string>{rom::patchFormatExtensions(R"( ", " )", R"( " or " )")});
}

// The Windows text points to the help the program prints, and holds no copy of it to go stale.
TEST(ReleaseDocs, TheWindowsReadmeNamesTheWindowsReleasesAndPointsToTheHelp) {
  const std::string readme = sourceText("docs/windows-readme.txt");
  EXPECT_EQ(found(readme, R"re("([^"\n]* \([A-Za-z]\))")re"), rows(label, rom::kWindowReleases));
  EXPECT_NE(readme.find("\"vellmark-cli --help\""), std::string::npos);
  EXPECT_EQ(readme.find("Usage: vellmark-cli"), std::string::npos);
}

// The words of a text, as a set.
std::set<std::string> wordsOf(const std::string& text) {
  std::set<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

// What a manual writes for a word of the command line: "\\-\\-any\\-file".
std::string troff(std::string_view word) {
  std::string text;
  for (const char c : word) text += c == '-' ? std::string("\\-") : std::string(1, c);
  return text;
}

// The option's names, as a user types them.
std::vector<std::string> namesOf(const cli::OptionEntry& entry) {
  std::vector<std::string> names{std::string(entry.name)};
  if (!entry.shortName.empty()) names.emplace_back(entry.shortName);
  return names;
}

TEST(CommandDocs, TheCompletionOffersEveryCommandAndItsOptions) {
  const std::string completion = sourceText("cli/vellmark-cli.bash-completion");
  const auto commands = found(completion, R"re(local commands="([^"]*)")re");
  ASSERT_EQ(commands.size(), 1u);
  std::set<std::string> names;
  for (const cli::Command& command : cli::commands()) names.emplace(command.name);
  EXPECT_EQ(wordsOf(commands[0]), names);
  std::map<std::string, std::set<std::string>> offered, taken;
  for (const std::string& line : found(completion, R"re(\n\s+([a-z]+)\) options="([^"]*)")re")) {
    const auto space = line.find(' ');
    offered[line.substr(0, space)] =
        wordsOf(space == std::string::npos ? "" : line.substr(space + 1));
  }
  for (const cli::Command& command : cli::commands()) {
    if (command.options.empty()) continue;
    for (const cli::CommandOption& option : command.options)
      for (const std::string& name : namesOf(cli::optionEntry(option.option)))
        taken[std::string(command.name)].insert(name);
  }
  EXPECT_EQ(offered, taken);
}

// The manual's synopsis gives each command with each of its options, and its options section
// every option.
TEST(CommandDocs, TheCommandLinesManualGivesEveryCommandAndOption) {
  const std::string page = sourceText("docs/vellmark-cli.1.in");
  const auto synopsisAt = page.find(".SH SYNOPSIS"), descriptionAt = page.find(".SH DESCRIPTION");
  ASSERT_LT(synopsisAt, descriptionAt);
  const std::string synopsis = page.substr(synopsisAt, descriptionAt - synopsisAt) + ".br\n";
  for (const cli::Command& command : cli::commands()) {
    SCOPED_TRACE(command.name);
    const std::string start = ".B vellmark-cli " + std::string(command.name) + "\n";
    const auto at = synopsis.find(start);
    ASSERT_NE(at, std::string::npos);
    const std::string block = synopsis.substr(at, synopsis.find(".br\n", at) - at);
    for (const cli::CommandOption& option : command.options) {
      const cli::OptionEntry& entry = cli::optionEntry(option.option);
      const std::string written(entry.shortName.empty() ? entry.name : entry.shortName);
      EXPECT_NE(block.find(troff(written)), std::string::npos) << written;
    }
  }
  const auto optionsAt = page.find(".SH OPTIONS");
  ASSERT_NE(optionsAt, std::string::npos);
  const std::string section = page.substr(optionsAt, page.find(".SH ", optionsAt + 1) - optionsAt);
  // The words of each option's tag line, ".BR \\-o \", \" \\-\\-output ...", quotes left out.
  std::set<std::string> tagged;
  for (std::string line : found(section, R"re(\.TP\n\.BR? ([^\n]*))re")) {
    std::replace(line.begin(), line.end(), '"', ' ');
    tagged.merge(wordsOf(line));
  }
  for (const cli::OptionEntry& entry : cli::options())
    for (const std::string& name : namesOf(entry))
      EXPECT_TRUE(tagged.contains(troff(name))) << name;
}

}  // namespace
