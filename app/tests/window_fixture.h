#pragma once

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/unit1.h"
#include "platform/qt/qt_widget.h"

using Controls = std::initializer_list<const platform::TControl*>;
using Times = std::array<std::string, 6>;

// A fresh main window, shown and active, for each test.
class Window : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static QWidget* w(const platform::TControl* control) { return platform::widgetOf(*control); }
  QWidget* window() const { return w(form.get()); }
  void click(const platform::TControl* control);
  void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  std::string focusedName() const;
  Times times() const;
  // Sets the six value displays, Level 1 first.
  void showTimes(const Times& shown);
  // Clicks Open ROM and chooses the name in the real dialog; an empty name cancels it.
  void openThroughDialog(const std::string& name);

  std::unique_ptr<TForm1> form;
};

// Reads and closes every error box as soon as it shows, for as long as it lives.
class ErrorBoxes {
 public:
  ErrorBoxes();
  ~ErrorBoxes();
  // The texts shown since the last call, one after the other.
  std::string take();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

// Runs act on the next modal dialog of the given kind as soon as it is shown; a test that is
// still waiting after a few seconds fails.
void onNextModal(const char* className, std::function<void(QWidget*)> act);

template <class Dialog>
void onNext(std::function<void(Dialog*)> act) {
  onNextModal(Dialog::staticMetaObject.className(),
              [act](QWidget* modal) { act(static_cast<Dialog*>(modal)); });
}
