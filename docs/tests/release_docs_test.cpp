// The texts that name the releases and the patch formats, read against the release table and the
// format table: a row a table gains and a text leaves out, or a release or format a text names
// that its table lacks, fails here.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/arguments.h"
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
  EXPECT_EQ(found(page, R"re(ends in\n\.RI \( ([^,\n]*) ,)re"),
            std::vector<std::string>{rom::patchFormatExtensions(R"( ", " )", R"( " or " )")});
}

// The Windows text points to the help the program prints, and holds no copy of it to go stale.
TEST(ReleaseDocs, TheWindowsReadmeNamesTheWindowsReleasesAndPointsToTheHelp) {
  const std::string readme = sourceText("docs/windows-readme.txt");
  EXPECT_EQ(found(readme, R"re("([^"\n]* \([A-Za-z]\))")re"), rows(label, rom::kWindowReleases));
  EXPECT_NE(readme.find("\"vellmark-cli --help\""), std::string::npos);
  EXPECT_EQ(readme.find("Usage: vellmark-cli"), std::string::npos);
}

}  // namespace
