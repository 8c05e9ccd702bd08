// The window's keyboard rules, with real key presses: the first focus, Tab and the arrow keys'
// order, and what Space and Enter click.

#include "app/tests/window_fixture.h"

namespace {

using driver::Key;

// Turns literals into strings, so that a list can be compared with what visits() returns.
std::vector<std::string> names(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

class Keyboard : public Window {
 protected:
  // The names the focus visits when the key is pressed count times.
  std::vector<std::string> visits(Key pressed, int count) {
    std::vector<std::string> visited;
    // The name is taken after each press, so the control that had the focus at the start appears
    // only if the focus comes back to it.
    for (int i = 0; i < count; ++i) {
      press(pressed);
      visited.push_back(focusedName());
    }
    return visited;
  }
};

// The focus starts on Button13, so 15 presses visit the 14 other tab stops and return to it.
// Button2 is missing because it is disabled until a ROM is opened.
TEST_F(Keyboard, TabVisitsTheTabStopsInOrderAndWraps) {
  const auto order = names({"Button14", "Button15", "Button16", "Button17", "Button18", "Button19",
                            "Button20", "Button21", "Button22", "Button23", "Button24", "Button1",
                            "Button3", "CheckBox1", "Button13"});
  EXPECT_EQ(visits(Key::Tab, 15), order);
  // One step back from Button13, the first stop, wraps to the last.
  EXPECT_EQ(visits(Key::ShiftTab, 1), names({"CheckBox1"}));
}

TEST_F(Keyboard, SaveRomIsATabStopOnceEnabled) {
  form->Button2->setEnabled(true);
  focus(form->Button1);
  EXPECT_EQ(visits(Key::Tab, 3), names({"Button2", "Button3", "CheckBox1"}));
  // Goes back from CheckBox1, where the three Tab presses ended.
  EXPECT_EQ(visits(Key::ShiftTab, 3), names({"Button3", "Button2", "Button1"}));
}

// Nine presses pass the six displays and the three enabled controls after them; the disabled
// Button2 is skipped here too.
TEST_F(Keyboard, ArrowsAlsoStopOnTheValueDisplays) {
  focus(form->Button24);
  EXPECT_EQ(visits(Key::Right, 9),
            names({"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5",
                   "StaticText6", "Button1", "Button3", "CheckBox1"}));
  // The checks build on each other: Down wraps from CheckBox1 to Button13, and the first Up wraps
  // back.
  EXPECT_EQ(visits(Key::Down, 1), names({"Button13"}));
  EXPECT_EQ(visits(Key::Up, 2), names({"CheckBox1", "Button3"}));
  EXPECT_EQ(visits(Key::Left, 2), names({"Button1", "StaticText6"}));
}

TEST_F(Keyboard, TabFromAValueDisplayGoesToTheNextTabStop) {
  focus(form->Button24);
  press(Key::Right);
  press(Key::Right);
  press(Key::Right);
  ASSERT_EQ(focusedName(), "StaticText3");
  // StaticText4 to StaticText6 come next in the order but are no tab stops, so the focus lands on
  // Button1.
  EXPECT_EQ(visits(Key::Tab, 1), names({"Button1"}));
}

// No focus is set here, because the first focus is itself under test.
TEST_F(Keyboard, EnterRightAfterStartClicksTheFirstStepButton) {
  form->StaticText1->setCaption("20");
  press(Key::Return);
  EXPECT_EQ(form->StaticText1->caption(), "15");
  form->StaticText1->setCaption("5");
  press(Key::Enter);
  EXPECT_EQ(form->StaticText1->caption(), "5");  // 5 is not lowered
}

// Space raises 5 to 10, then Enter clicks the same focused button and gives 15.
TEST_F(Keyboard, SpaceClicksButtonsAndTicksTheCheckBox) {
  focus(form->Button14);
  press(Key::Space);
  EXPECT_EQ(form->StaticText1->caption(), "10");
  press(Key::Return);
  EXPECT_EQ(form->StaticText1->caption(), "15");
  focus(form->CheckBox1);
  press(Key::Space);
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
}

TEST_F(Keyboard, EscapeAndEnterWithoutAButtonDoNothing) {
  const auto before = times();
  focus(form->CheckBox1);
  // Enter must not tick the focused check box; only Space does.
  press(Key::Return);
  press(Key::Escape);
  focus(form->Button24);
  press(Key::Right);  // StaticText1
  ASSERT_EQ(focusedName(), "StaticText1");
  press(Key::Return);
  press(Key::Escape);
  focus(form->Button14);
  press(Key::Escape);
  EXPECT_EQ(times(), before);
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_EQ(boxes.take().size(), 0u);
  EXPECT_TRUE(driver::isShown(*form));
}

}  // namespace
