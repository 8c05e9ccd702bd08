// Rounded scaling: halves away from zero, either sign, and products past int.

#include "platform/core/mul_div.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  const struct {
    int value, numerator, denominator, result;
  } cases[] = {
      {-11, 144, 96, -17},                            // -16.5
      {11, 144, 96, 17},                              // 16.5
      {-11, 120, 96, -14},                            // -13.75
      {14, 16, 13, 17},                               // 17.23
      {25, 12, 13, 23},                               // 23.08
      {33, 19, 13, 48},                               // 48.23
      {3, 1, 2, 2},                                   // 1.5
      {-3, 1, 2, -2},                                 // -1.5
      {3, -1, 2, -2},                                 // a negative numerator
      {3, 1, -2, -2},                                 // a negative denominator
      {0, 7, 3, 0},        {INT_MAX, 2, 2, INT_MAX},  // the product does not overflow on the way
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::mulDiv(c.value, c.numerator, c.denominator), c.result)
        << c.value << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
