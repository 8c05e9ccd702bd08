#include <gtest/gtest.h>

#include <optional>

#include "rom/region.h"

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

}  // namespace
