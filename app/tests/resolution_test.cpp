// The window at every resolution, by its one rule: the window font's character height follows
// the screen (-11 pixels at 96 dots per inch), and once the text height of "0" in it is not 13,
// every control's place, size and own font follow that text height, once.

#include <ostream>
#include <string>
#include <vector>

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

// The window as the table's row for a resolution gives it.
void expectTheRow(const TForm1& form, int dotsPerInch) {
  const std::string face = driver::shownFont(*form.Button13).face;
  SCOPED_TRACE(std::to_string(dotsPerInch) + " dots per inch, " + face);
  const Expected expected = byTheRule(face, dotsPerInch);
  EXPECT_EQ(driver::clientSize(form), expected.client);
  EXPECT_EQ(driver::bounds(*form.Button13), expected.stepButton);
  EXPECT_EQ(driver::shownFont(*form.Button13).pixelHeight, expected.windowFont);
  EXPECT_EQ(driver::shownFont(*form.CheckBox1).pixelHeight, expected.windowFont);
  for (const auto* large : Controls{form.Label13, form.StaticText1, form.StaticText6})
    EXPECT_EQ(driver::shownFont(*large).pixelHeight, expected.largeFont) << large->name();
  EXPECT_EQ(driver::shownFont(*form.Label1).pixelHeight, expected.regionFont);
  // The large text keeps to its rows as designed: a value display is at most a row and a half.
  const int rowPitch = driver::bounds(*form.Button15).top - driver::bounds(*form.Button13).top;
  EXPECT_LE(driver::bounds(*form.StaticText1).height * 2, rowPitch * 3);
}

// One row of the table, at whatever resolution this program runs at.
TEST_F(Window, FollowsTheRuleAtThisResolution) { expectTheRow(*form, driver::testDotsPerInch()); }

// Every control of the window, depth first, with where it is and what it is drawn with.
struct Shown {
  std::string name;
  driver::Rect bounds;
  driver::ShownFont font;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> everyControl(const platform::TControl& parent) {
  std::vector<Shown> shown;
  for (const platform::TControl* child : parent.children()) {
    shown.push_back({child->name(), driver::bounds(*child), driver::shownFont(*child)});
    const auto inside = everyControl(*child);
    shown.insert(shown.end(), inside.begin(), inside.end());
  }
  return shown;
}

std::ostream& operator<<(std::ostream& out, const Shown& shown) {
  return out << shown.name << " " << shown.bounds << " " << shown.font;
}

// Moved to a screen of another resolution, the window follows the same rule there, from its
// design: at 144 dots per inch the table's 144 row, every control's place at the text height's
// scale; back at 96 the 96 row, every control and font as it was. It takes the place suggested.
TEST_F(Window, FollowsTheRuleToAScreenOfAnotherResolution) {
  if (const auto reason = driver::resolutionChangesCannotBeSent()) GTEST_SKIP() << *reason;
  ASSERT_EQ(driver::testDotsPerInch(), 96);
  // At 96 dots per inch the window font's text height is the design's, 13.
  ASSERT_EQ(driver::textSize(*form->Button13, "0").height, 13);
  const std::vector<Shown> at96 = everyControl(*form);
  for (const int dotsPerInch : {144, 96}) {
    SCOPED_TRACE("moved to " + std::to_string(dotsPerInch) + " dots per inch");
    const driver::Rect suggested = driver::changeResolution(*form, dotsPerInch);
    expectTheRow(*form, dotsPerInch);
    const driver::Rect frame = driver::frame(*form);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    const int textHeight = driver::textSize(*form->Button13, "0").height;
    const std::vector<Shown> now = everyControl(*form);
    ASSERT_EQ(now.size(), at96.size());
    for (std::size_t i = 0; i < now.size(); ++i) {
      SCOPED_TRACE(at96[i]);
      EXPECT_EQ(now[i].bounds.left, platform::mulDiv(at96[i].bounds.left, textHeight, 13));
      EXPECT_EQ(now[i].bounds.top, platform::mulDiv(at96[i].bounds.top, textHeight, 13));
    }
  }
  EXPECT_EQ(everyControl(*form), at96);
}

TEST(Resolution, TheWindowFollowsTheRuleAtEveryRowOfTheTable) {
  for (const int dotsPerInch : {96, 120, 144, 192}) {
    SCOPED_TRACE(std::to_string(dotsPerInch) + " dots per inch");
    EXPECT_EQ(driver::runAtResolution(dotsPerInch, "Window.FollowsTheRuleAtThisResolution"), 0);
  }
}

}  // namespace
