#include <QTest>

#include "app/tests/window_fixture.h"

namespace {

std::vector<std::string> names(std::initializer_list<const char*> list) {
  return {list.begin(), list.end()};
}

class Keyboard : public Window {
 protected:
  // The names the focus visits when the key is pressed count times.
  std::vector<std::string> visits(int pressed, int count,
                                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    std::vector<std::string> visited;
    for (int i = 0; i < count; ++i) {
      key(pressed, modifiers);
      visited.push_back(focusedName());
    }
    return visited;
  }
};

TEST_F(Keyboard, TabVisitsTheTabStopsInOrderAndWraps) {
  const auto order = names({"Button14", "Button15", "Button16", "Button17", "Button18", "Button19",
                            "Button20", "Button21", "Button22", "Button23", "Button24", "Button1",
                            "Button3", "CheckBox1", "Button13"});
  EXPECT_EQ(visits(Qt::Key_Tab, 15), order);
  EXPECT_EQ(visits(Qt::Key_Tab, 1, Qt::ShiftModifier), names({"CheckBox1"}));
}

TEST_F(Keyboard, SaveRomIsATabStopOnceEnabled) {
  form->Button2->setEnabled(true);
  w(form->Button1)->setFocus();
  EXPECT_EQ(visits(Qt::Key_Tab, 3), names({"Button2", "Button3", "CheckBox1"}));
  EXPECT_EQ(visits(Qt::Key_Backtab, 3, Qt::ShiftModifier),
            names({"Button3", "Button2", "Button1"}));
}

TEST_F(Keyboard, ArrowsAlsoStopOnTheValueDisplays) {
  w(form->Button24)->setFocus();
  EXPECT_EQ(visits(Qt::Key_Right, 9),
            names({"StaticText1", "StaticText2", "StaticText3", "StaticText4", "StaticText5",
                   "StaticText6", "Button1", "Button3", "CheckBox1"}));
  EXPECT_EQ(visits(Qt::Key_Down, 1), names({"Button13"}));
  EXPECT_EQ(visits(Qt::Key_Up, 2), names({"CheckBox1", "Button3"}));
  EXPECT_EQ(visits(Qt::Key_Left, 2), names({"Button1", "StaticText6"}));
}

TEST_F(Keyboard, TabFromAValueDisplayGoesToTheNextTabStop) {
  w(form->StaticText3)->setFocus();
  ASSERT_EQ(focusedName(), "StaticText3");
  EXPECT_EQ(visits(Qt::Key_Tab, 1), names({"Button1"}));
}

TEST_F(Keyboard, EnterRightAfterStartClicksTheFirstStepButton) {
  form->StaticText1->setCaption("20");
  key(Qt::Key_Return);
  EXPECT_EQ(form->StaticText1->caption(), "15");
  form->StaticText1->setCaption("5");
  key(Qt::Key_Enter);
  EXPECT_EQ(form->StaticText1->caption(), "5");  // 5 is not lowered
}

TEST_F(Keyboard, SpaceClicksButtonsAndTicksTheCheckBox) {
  w(form->Button14)->setFocus();
  key(Qt::Key_Space);
  EXPECT_EQ(form->StaticText1->caption(), "10");
  w(form->CheckBox1)->setFocus();
  key(Qt::Key_Space);
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
}

TEST_F(Keyboard, EscapeAndEnterWithoutAButtonDoNothing) {
  const auto before = times();
  for (const platform::TControl* focus : Controls{form->CheckBox1, form->StaticText1}) {
    w(focus)->setFocus();
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
  }
  w(form->Button14)->setFocus();
  key(Qt::Key_Escape);
  EXPECT_EQ(times(), before);
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_TRUE(window()->isVisible());
}

}  // namespace
