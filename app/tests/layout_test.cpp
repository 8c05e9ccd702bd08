// Every control at its designed place, size, caption and font, the fixed window size, and the
// region switch and step buttons as clicked.

#include "app/tests/window_fixture.h"
#include "platform/core/mul_div.h"

namespace {

using platform::mulDiv;

// The faces the window font may be shown in: the one the design names, then two that can stand in
// for it.
const std::vector<std::string> kWindowFaces{"MS Sans Serif", "DejaVu Sans", "Liberation Sans"};

// Expected sizes follow the font really in use. At a text height of 13 a width of 361 stays 361;
// at 16 it becomes 361 * 16 / 13, which is 444.
class Layout : public Window {
 protected:
  // The height of "0" in the window font; the window was designed for 13.
  int textHeight() const { return driver::textSize(*form->Button13, "0").height; }
  // Every control scales with the real text height.
  int scaled(int designed) const { return mulDiv(designed, textHeight(), 13); }
};

TEST_F(Layout, StartsWithEveryControlInPlace) {
  // The expected values are written out here and not taken from the window's own code, so a change
  // to the design has to be made in both places.
  const struct {
    const platform::TControl* control;
    int left, top, width, height;
    const char* caption;
    // Labels and value displays fit their width and height to their text, so for them only the
    // caption, left and top are compared. The next test checks their sizes.
    bool sizesToText;
  } designed[] = {
      {form->GroupBox1, 0, 0, 361, 257, "Time (sec)", false},
      {form->Label13, 40, 24, 60, 24, "Level 1", true},
      {form->Label14, 40, 48, 60, 24, "Level 2", true},
      {form->Label15, 40, 72, 60, 24, "Level 3", true},
      {form->Label16, 40, 96, 60, 24, "Level 4", true},
      {form->Label17, 40, 120, 60, 24, "Level 5", true},
      {form->Label18, 40, 144, 60, 24, "Level 6", true},
      {form->Button13, 152, 24, 33, 25, "<", false},
      {form->Button14, 264, 24, 33, 25, ">", false},
      {form->Button15, 152, 48, 33, 25, "<", false},
      {form->Button16, 264, 48, 33, 25, ">", false},
      {form->Button17, 152, 72, 33, 25, "<", false},
      {form->Button18, 264, 72, 33, 25, ">", false},
      {form->Button19, 152, 96, 33, 25, "<", false},
      {form->Button20, 264, 96, 33, 25, ">", false},
      {form->Button21, 152, 120, 33, 25, "<", false},
      {form->Button22, 264, 120, 33, 25, ">", false},
      {form->Button23, 152, 144, 33, 25, "<", false},
      {form->Button24, 264, 144, 33, 25, ">", false},
      {form->StaticText1, 208, 24, 14, 28, "5", true},
      {form->StaticText2, 208, 48, 14, 28, "5", true},
      {form->StaticText3, 208, 72, 14, 28, "5", true},
      {form->StaticText4, 208, 96, 14, 28, "5", true},
      {form->StaticText5, 208, 120, 14, 28, "5", true},
      {form->StaticText6, 208, 144, 14, 28, "5", true},
      {form->Button1, 32, 216, 89, 25, "Open ROM...", false},
      {form->Button2, 128, 216, 89, 25, "Save ROM", false},
      {form->Button3, 224, 216, 89, 25, "About...", false},
      {form->CheckBox1, 40, 184, 97, 17, "ROM U/ ROM E", false},
      {form->Label1, 184, 185, 95, 13, "Marble Madness (U)", true},
  };
  // The trace names the control, since one loop serves the whole table.
  for (const auto& d : designed) {
    SCOPED_TRACE(d.control->name());
    const driver::Rect place = driver::bounds(*d.control);
    EXPECT_EQ(d.control->caption(), d.caption);
    EXPECT_EQ(place.left, scaled(d.left));
    EXPECT_EQ(place.top, scaled(d.top));
    if (d.sizesToText) continue;
    // The check box grows only where the toolkit's box and caption would not fit (each
    // backend's own tests say by how much); its caption is never cut.
    if (d.control == form->CheckBox1) {
      EXPECT_GE(place.width, scaled(d.width));
    } else {
      EXPECT_EQ(place.width, scaled(d.width));
    }
    // The check box may be wider than designed, but its height has to match exactly like the
    // others'.
    EXPECT_EQ(place.height, scaled(d.height));
  }
  EXPECT_EQ(form->caption(), "Vellmark");
  EXPECT_FALSE(form->Button2->enabled());
  EXPECT_FALSE(form->CheckBox1->checked());
  // Button13 has the lowest tab order in the group box, so it gets the first focus.
  EXPECT_EQ(focusedName(), "Button13");
}

TEST_F(Layout, TextSizesItselfAndValueDisplaysKeepRoomForABorder) {
  // Labels fit their text exactly, with no margin.
  for (const platform::TControl* text : Controls{form->Label13, form->Label1}) {
    SCOPED_TRACE(text->name());
    const driver::Size needed = driver::textSize(*text, text->caption());
    EXPECT_EQ(driver::bounds(*text).width, needed.width);
    EXPECT_EQ(driver::bounds(*text).height, needed.height);
  }
  // Taken before the captions change, to show that a wider text such as "255" grows the display to
  // the right and leaves its left edge in place.
  const int left = driver::bounds(*form->StaticText1).left;
  for (const char* caption : {"5", "255", "0"}) {
    SCOPED_TRACE(caption);
    form->StaticText1->setCaption(caption);
    const driver::Size needed = driver::textSize(*form->StaticText1, caption);
    const driver::Rect place = driver::bounds(*form->StaticText1);
    // Four pixels more than the text in each direction, two for each side.
    EXPECT_EQ(place.width, needed.width + 4);
    EXPECT_EQ(place.height, needed.height + 4);
    EXPECT_EQ(place.left, left);
    EXPECT_EQ(form->StaticText1->caption(), caption);
  }
}

TEST_F(Layout, FontsAreTheWindowFontAndTheLargeFont) {
  const driver::ShownFont windowFont = driver::shownFont(*form->Button13);
  // Button13 has no font of its own, so it stands for the window font, which stays at 11 pixels
  // whatever its text height is.
  EXPECT_EQ(windowFont.pixelHeight, 11);
  EXPECT_NE(std::find(kWindowFaces.begin(), kWindowFaces.end(), windowFont.face),
            kWindowFaces.end())
      << windowFont.face;
  // Pixels as designed, scaled by the text height.
  const int largePixels = mulDiv(19, textHeight(), 13);
  // The large font must use the same face as the window font. Its 19 pixels scale: a text height
  // of 26 would ask for 38.
  for (const auto* large :
       Controls{form->Label13, form->Label18, form->StaticText1, form->StaticText6}) {
    EXPECT_EQ(driver::shownFont(*large), (driver::ShownFont{windowFont.face, largePixels}))
        << large->name();
  }
  // Label1 is given the window font by name, so it scales as the large font does: at a text height
  // of 26 it would have 22 pixels while Button13 keeps 11.
  EXPECT_EQ(driver::shownFont(*form->Label1),
            (driver::ShownFont{windowFont.face, mulDiv(11, textHeight(), 13)}));
  // Controls with no font of their own match Button13 in both face and pixel height.
  for (const auto* plain : Controls{form->Button1, form->Button24, form->CheckBox1})
    EXPECT_EQ(driver::shownFont(*plain), windowFont) << plain->name();
}

// The expected size is measured from the group box and not written as 361 by 257, so the check
// holds for other text heights too.
TEST_F(Layout, ClientAreaIsTheGroupBoxAndKeepsItsSize) {
  const driver::Rect groupBox = driver::bounds(*form->GroupBox1);
  const driver::Size content{groupBox.width, groupBox.height};
  EXPECT_EQ(driver::clientSize(*form), content);
  // The drag asks for a size larger than the content, and the client area must not follow it.
  driver::dragWindowSize(*form, 600, 500);
  EXPECT_EQ(driver::clientSize(*form), content);
}

// The test machines have DejaVu Sans, or under Wine a face, whose text height at 11 pixels is
// the design's 13.
TEST_F(Layout, AFaceOfTheDesignedTextHeightKeepsTheDesignedSize) {
  // Stops the test when the height differs, because the unscaled numbers below hold only at a
  // scale of 13 / 13.
  ASSERT_EQ(textHeight(), 13) << driver::shownFont(*form->Button13).face;
  EXPECT_EQ(driver::clientSize(*form), (driver::Size{361, 257}));
  EXPECT_EQ(driver::bounds(*form->Button1), (driver::Rect{32, 216, 89, 25}));
  EXPECT_EQ(driver::shownFont(*form->Label1).pixelHeight, 11);
}

TEST_F(Layout, RegionSwitchFlipsTheLabelAndTwoClicksRestoreBoth) {
  click(form->CheckBox1);
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
  click(form->CheckBox1);
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
}

TEST_F(Layout, EachStepButtonActsOnItsOwnRowOnly) {
  // The row is an index into times(), counted from 0, so level 1 is row 0. From 5, a ">" button
  // gives 10, while a "<" button leaves 5, the lowest value that is not lowered.
  const struct {
    const platform::TButton* button;
    int row;
    const char* result;
  } buttons[] = {
      {form->Button13, 0, "5"},  {form->Button14, 0, "10"}, {form->Button15, 1, "5"},
      {form->Button16, 1, "10"}, {form->Button17, 2, "5"},  {form->Button18, 2, "10"},
      {form->Button19, 3, "5"},  {form->Button20, 3, "10"}, {form->Button21, 4, "5"},
      {form->Button22, 4, "10"}, {form->Button23, 5, "5"},  {form->Button24, 5, "10"},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.button->name());
    // Puts the displays back before each click, so that no result depends on the button before it.
    showTimes({"5", "5", "5", "5", "5", "5"});
    click(b.button);
    Times expected{"5", "5", "5", "5", "5", "5"};
    expected[b.row] = b.result;
    // Compares all six displays, so a change in another row shows up as well.
    EXPECT_EQ(times(), expected);
  }
  // Twelve step clicks must neither switch the region nor enable Save ROM.
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_FALSE(form->Button2->enabled());
}

// The steps from the values a ROM can hold, through the buttons.
TEST_F(Layout, StepButtonsKeepToTheGuards) {
  // A time is lowered only above 5 and raised only below 95, and the guard looks at the value
  // before the step. So 6 goes down to 1 and 94 goes up to 99, while 95 stays. A 200 can be
  // lowered to 195 but not raised.
  const struct {
    const char* shown;
    const char* lowered;
    const char* raised;
  } cases[] = {{"5", "5", "10"},   {"6", "1", "11"},   {"1", "1", "6"}, {"95", "90", "95"},
               {"94", "89", "99"}, {"99", "94", "99"}, {"0", "0", "5"}, {"200", "195", "200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    form->StaticText4->setCaption(c.shown);
    click(form->Button19);
    EXPECT_EQ(form->StaticText4->caption(), c.lowered);
    // Shows the starting value again, because the "<" click may have changed it.
    form->StaticText4->setCaption(c.shown);
    click(form->Button20);
    EXPECT_EQ(form->StaticText4->caption(), c.raised);
  }
}

}  // namespace
