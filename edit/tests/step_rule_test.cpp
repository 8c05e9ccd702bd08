// The step rule on the captions that matter: each guard, the values around it, and captions that
// are no integer.

#include <gtest/gtest.h>

#include "edit/step_rule.h"
#include "platform/core/exceptions.h"

namespace {

using edit::Step;

// Each caption with what "<" and ">" leave in it.
TEST(StepRule, StrictGuardsAndNoClamping) {
  const struct {
    const char* caption;
    const char* lowered;
    const char* raised;
  } cases[] = {
      {"0", "0", "5"},    {"1", "1", "6"},       {"5", "5", "10"},
      {"6", "1", "11"},   {"94", "89", "99"},    {"95", "90", "95"},
      {"99", "94", "99"}, {"200", "195", "200"}, {"255", "250", "255"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit::steppedCaption(c.caption, Step::Lower).value_or(c.caption), c.lowered)
        << c.caption;
    EXPECT_EQ(edit::steppedCaption(c.caption, Step::Raise).value_or(c.caption), c.raised)
        << c.caption;
  }
}

TEST(StepRule, AGuardedValueIsLeftAlone) {
  EXPECT_FALSE(edit::steppedCaption("5", Step::Lower));
  EXPECT_FALSE(edit::steppedCaption("95", Step::Raise));
}

TEST(StepRule, ACaptionThatIsNotAnIntegerRaises) {
  EXPECT_THROW(edit::steppedCaption("five", Step::Raise), platform::EConvertError);
}

}  // namespace
