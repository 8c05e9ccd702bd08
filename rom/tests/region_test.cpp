#include <gtest/gtest.h>

#include "rom/region.h"

namespace {

TEST(Region, TheSwitchFlipsBetweenTheTwoNames) {
  EXPECT_EQ(rom::switchedRegion("Marble Madness (U)"), "Marble Madness (E)");
  EXPECT_EQ(rom::switchedRegion("Marble Madness (E)"), "Marble Madness (U)");
  // Only the exact (E) name goes back to (U).
  EXPECT_EQ(rom::switchedRegion("marble madness (e)"), "Marble Madness (E)");
}

}  // namespace
