// The region switch, the offsets of the two exact names, and the release table's lookups.

#include <gtest/gtest.h>

#include <optional>

#include "rom/region.h"
#include "rom/releases.h"

namespace {

TEST(Region, TheSwitchFlipsBetweenTheTwoNames) {
  EXPECT_EQ(rom::switchedRegion("Marble Madness (U)"), "Marble Madness (E)");
  EXPECT_EQ(rom::switchedRegion("Marble Madness (E)"), "Marble Madness (U)");
  // Only the exact (E) name goes back to (U).
  EXPECT_EQ(rom::switchedRegion("marble madness (e)"), "Marble Madness (E)");
}

TEST(Region, OnlyTheExactNamesHaveATimeTable) {
  const struct {
    const char* name;
    std::optional<std::int64_t> offset;
  } cases[] = {
      {"Marble Madness (U)", 9022},         {"Marble Madness (E)", 8993},
      {"marble madness (u)", std::nullopt}, {"Marble Madness (E) ", std::nullopt},
      {"Marble Madness", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rom::timeTableOffset(c.name), c.offset) << '"' << c.name << '"';
}

// A row whose letter or label another row already has could never be chosen.
TEST(Releases, EachRowIsFoundByItsLetterInEitherCaseAndByItsLabel) {
  for (const rom::Release& release : rom::kReleases) {
    SCOPED_TRACE(release.label);
    ASSERT_TRUE(release.letter >= 'A' && release.letter <= 'Z');
    EXPECT_EQ(rom::releaseLettered(release.letter), &release);
    EXPECT_EQ(rom::releaseLettered(static_cast<char>(release.letter - 'A' + 'a')), &release);
    EXPECT_EQ(rom::releaseLabelled(release.label), &release);
  }
  for (const char letter : {'Q', 'q', '?', '\0'}) EXPECT_EQ(rom::releaseLettered(letter), nullptr);
  EXPECT_EQ(rom::releaseLabelled("Marble Madness (u)"), nullptr);
}

}  // namespace
