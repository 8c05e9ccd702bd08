// What a screen reader hears of the window's controls, as the toolkit's accessibility interface
// answers another program.

#include "app/tests/window_fixture.h"

namespace {

TEST_F(Window, ScreenReadersHearWhatEachStepButtonAndValueDisplayIsFor) {
  // Times of their own, so that a display is heard as it is now, not as it was designed.
  const Times shown{"10", "15", "20", "25", "30", "35"};
  showTimes(shown);
  const struct {
    const platform::TControl* control;
    const char* name;
    const char* description;  // none for the controls that have no description of their own
    int level = 0;            // the value displays': the time shown for it
  } heard[] = {
      {form->Button13, "Lower Level 1 time", ""},
      {form->Button14, "Raise Level 1 time", ""},
      {form->Button15, "Lower Level 2 time", ""},
      {form->Button16, "Raise Level 2 time", ""},
      {form->Button17, "Lower Level 3 time", ""},
      {form->Button18, "Raise Level 3 time", ""},
      {form->Button19, "Lower Level 4 time", ""},
      {form->Button20, "Raise Level 4 time", ""},
      {form->Button21, "Lower Level 5 time", ""},
      {form->Button22, "Raise Level 5 time", ""},
      {form->Button23, "Lower Level 6 time", ""},
      {form->Button24, "Raise Level 6 time", ""},
      {form->StaticText1, "Level 1 time", "Level 1 time in seconds", 1},
      {form->StaticText2, "Level 2 time", "Level 2 time in seconds", 2},
      {form->StaticText3, "Level 3 time", "Level 3 time in seconds", 3},
      {form->StaticText4, "Level 4 time", "Level 4 time in seconds", 4},
      {form->StaticText5, "Level 5 time", "Level 5 time in seconds", 5},
      {form->StaticText6, "Level 6 time", "Level 6 time in seconds", 6},
      // Controls whose caption says it all keep it as their name.
      {form->Button1, "Open ROM...", ""},
      {form->CheckBox1, "ROM U/ ROM E", ""},
  };
  for (const auto& expected : heard) {
    const driver::HeardText text = driver::heardText(*expected.control);
    SCOPED_TRACE(expected.control->name());
    EXPECT_EQ(text.description, expected.description);
    if (expected.level == 0) {
      EXPECT_EQ(text.name, expected.name);
      continue;
    }
    const std::string& time = shown[static_cast<std::size_t>(expected.level - 1)];
    if (driver::textsHaveValues()) {
      EXPECT_EQ(text.name, expected.name);
      EXPECT_EQ(text.value, time);
    } else {
      EXPECT_EQ(text.name, time);
    }
  }
}

}  // namespace
