// Decimal text to integer and back: signs, leading zeros, the range of int, and what is refused.

#include <gtest/gtest.h>

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"

namespace {

using platform::intToStr;
using platform::strToInt;

TEST(Convert, DecimalTextBecomesTheInteger) {
  // The lowest int is written as -2147483647 - 1, because 2147483648 alone does not fit an int.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"0", 0},
               {"5", 5},
               {"255", 255},
               {"-7", -7},
               {"+12", 12},
               {"007", 7},
               {"2147483647", 2147483647},
               {"-2147483648", -2147483647 - 1}};
  for (const auto& c : cases) EXPECT_EQ(strToInt(c.text), c.value) << c.text;
}

TEST(Convert, AnythingElseRaisesWithTheTextInTheMessage) {
  // The last three fail for different reasons: "+-5" has two signs, "2147483648" is one past the
  // largest int, and "0x10" stops being decimal at the x.
  for (const char* text :
       {"", " ", "abc", "5 ", " 5", "1.5", "+", "-", "+-5", "2147483648", "0x10"}) {
    try {
      strToInt(text);
      // Reached only when nothing was thrown; an exception of another type passes the catch below
      // and fails the test too.
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const platform::EConvertError& error) {
      EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

TEST(Convert, IntegersBecomePlainDecimalText) {
  EXPECT_EQ(intToStr(0), "0");
  EXPECT_EQ(intToStr(255), "255");
  EXPECT_EQ(intToStr(-5), "-5");
}

}  // namespace
