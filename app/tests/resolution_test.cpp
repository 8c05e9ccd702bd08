// The window at every resolution, by its one rule: the window font's character height follows
// the screen (-11 pixels at 96 dots per inch), and once the text height of "0" in it is not 13,
// every control's place, size and own font follow that text height, once.

#include "app/tests/window_fixture.h"
#include "platform/core/mul_div.h"

namespace {

using platform::mulDiv;

// What the rule gives at a resolution, worked out from the face's own metrics.
struct Expected {
  driver::Size client;
  driver::Rect stepButton;
  int windowFont, largeFont, regionFont;
};

Expected byTheRule(const std::string& face, int dotsPerInch) {
  const int windowFont = -mulDiv(-11, dotsPerInch, 96);
  const int textHeight = driver::textSize(driver::ShownFont{face, windowFont}, "0").height;
  const auto scaled = [&](int designed) { return mulDiv(designed, textHeight, 13); };
  return {{scaled(361), scaled(257)},
          {scaled(152), scaled(24), scaled(33), scaled(25)},
          windowFont,
          -scaled(-19),
          -scaled(-11)};
}

// One row of the table, at whatever resolution this program runs at.
TEST_F(Window, FollowsTheRuleAtThisResolution) {
  const int dotsPerInch = driver::testDotsPerInch();
  const std::string face = driver::shownFont(*form->Button13).face;
  SCOPED_TRACE(std::to_string(dotsPerInch) + " dots per inch, " + face);
  const Expected expected = byTheRule(face, dotsPerInch);
  EXPECT_EQ(driver::clientSize(*form), expected.client);
  EXPECT_EQ(driver::bounds(*form->Button13), expected.stepButton);
  EXPECT_EQ(driver::shownFont(*form->Button13).pixelHeight, expected.windowFont);
  EXPECT_EQ(driver::shownFont(*form->CheckBox1).pixelHeight, expected.windowFont);
  for (const auto* large : Controls{form->Label13, form->StaticText1, form->StaticText6})
    EXPECT_EQ(driver::shownFont(*large).pixelHeight, expected.largeFont) << large->name();
  EXPECT_EQ(driver::shownFont(*form->Label1).pixelHeight, expected.regionFont);
  // The large text keeps to its rows as designed: a value display is at most a row and a half.
  const int rowPitch = driver::bounds(*form->Button15).top - driver::bounds(*form->Button13).top;
  EXPECT_LE(driver::bounds(*form->StaticText1).height * 2, rowPitch * 3);
}

TEST(Resolution, TheWindowFollowsTheRuleAtEveryRowOfTheTable) {
  for (const int dotsPerInch : {96, 120, 144, 192}) {
    SCOPED_TRACE(std::to_string(dotsPerInch) + " dots per inch");
    EXPECT_EQ(driver::runAtResolution(dotsPerInch, "Window.FollowsTheRuleAtThisResolution"), 0);
  }
}

}  // namespace
