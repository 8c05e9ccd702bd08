#pragma once

// The main window, made afresh for each test and driven as a person drives it, on whichever
// backend is built.

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "app/unit1.h"
#include "platform/window/test_driver.h"

namespace driver = platform::test_driver;

using Controls = std::initializer_list<const platform::TControl*>;
using Times = std::array<std::string, 6>;

class Window : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void click(const platform::TControl* control) { driver::click(*control); }
  void press(driver::Key key) { driver::press(key); }
  void focus(const platform::TControl* control) { driver::focus(*control); }
  // The name of the control that has the focus: "(none)" when none of the window's has it.
  std::string focusedName() const;
  Times times() const;
  // Sets the six value displays, Level 1 first.
  void showTimes(const Times& shown);
  // Clicks Open ROM and puts the name into the real dialog; none cancels it.
  void openThroughDialog(const std::optional<std::string>& name,
                         driver::Entry entry = driver::Entry::Put);

  std::unique_ptr<TForm1> form;
  // Every message box the test raises, read and closed.
  driver::MessageBoxes boxes;
};

// The window with ROM files the test makes and reads back by their names.
class WindowWithFiles : public Window {
 protected:
  void SetUp() override;
};
