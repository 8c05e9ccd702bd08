// What only the Qt window shows: its widgets' own sizes and the names its dialog gives back.

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "app/tests/window_fixture.h"
#include "platform/core/mul_div.h"
#include "platform/window/qt/qt_widget.h"
#include "platform/window/window_backend.h"
#include "tests/support/descriptor_limit.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"
#include "tests/support/time_table.h"

namespace {

using platform::widgetOf;
using testing_support::Bytes;
using testing_support::randomBytes;
using testing_support::readAll;

TEST_F(Window, QtWidgetsKeepTheDesignAndTheirOwnNeeds) {
  // The check box keeps its designed width unless Qt's box and caption need more.
  const QWidget* box = widgetOf(*form->CheckBox1);
  ASSERT_NE(qobject_cast<const QCheckBox*>(box), nullptr);
  const int textHeight = driver::textSize(*form->Button13, "0").height;
  EXPECT_EQ(box->width(), std::max(platform::mulDiv(97, textHeight, 13), box->sizeHint().width()));
  // The window's size is fixed, not only held back from the drag.
  const QWidget* window = widgetOf(*form);
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

// A name whose bytes are not valid UTF-8 reaches the dialog with a replacement character in
// their place; the file that name would give is another one, and it must not be opened.
TEST_F(Window, ANameTheDialogCannotGiveBackOpensNothing) {
  testing_support::TempFolder folder;
  const auto chosen = folder.write("rom\xFF.nes", randomBytes(16 * 1024, 1));
  const auto lookalike = folder.write("rom\xEF\xBF\xBD.nes", randomBytes(16 * 1024, 2));
  const auto firstPath = folder.write("first.nes", randomBytes(16 * 1024, 3));
  openThroughDialog(firstPath);
  const Times shown = times();

  openThroughDialog(lookalike);  // what the dialog shows for the chosen file
  EXPECT_EQ(boxes.takeTexts(), "Invalid filename.");
  EXPECT_EQ(times(), shown);
  EXPECT_EQ(form->OpenDialog1->fileName(), firstPath);
  showTimes({"1", "2", "3", "4", "5", "6"});
  click(form->Button2);  // still the file opened before
  EXPECT_EQ(readAll(firstPath)[testing_support::kTableOffsetU + 5], 6);
  EXPECT_EQ(readAll(lookalike), randomBytes(16 * 1024, 2));
  EXPECT_EQ(readAll(chosen), randomBytes(16 * 1024, 1));
}

// A ROM of random bytes, seeded, with the given times in its (U) table.
Bytes romWithTimes(const Bytes& times, unsigned seed) {
  return testing_support::withTable(randomBytes(16 * 1024, seed), testing_support::kTableOffsetU,
                                    times);
}

// The fewest descriptors free as any message box showed.
class FreeWhenBoxesShow : public QObject {
 public:
  FreeWhenBoxesShow() { QApplication::instance()->installEventFilter(this); }
  ~FreeWhenBoxesShow() override { QApplication::instance()->removeEventFilter(this); }
  int least = INT_MAX;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
      least = std::min(least, testing_support::freeDescriptors());
    return false;
  }
};

// With fewer descriptors free than the Open dialog needs, Open ROM says "Too many open files."
// instead of showing a dialog that could not list a folder; the box gets the descriptor held back
// for it, also when no other is free; and the window goes on as before.
TEST_F(Window, OpenRomWithTooFewDescriptorsSaysSoAndGoesOn) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' runtime checks calls with descriptors of its own";
#endif
  testing_support::TempFolder folder;
  const auto path = folder.write("rom.nes", romWithTimes({10, 20, 30, 40, 50, 60}, 4));
  for (const int free : {0, platform::window_backend::descriptorNeeds().forTheDialog - 1}) {
    SCOPED_TRACE(std::to_string(free) + " descriptors free");
    const FreeWhenBoxesShow probe;
    {
      const testing_support::DescriptorLimit limit(free);
      click(form->Button1);
    }
    EXPECT_EQ(boxes.takeTexts(), "Too many open files.");
    EXPECT_GE(probe.least, 1);
    EXPECT_EQ(times(), (Times{"5", "5", "5", "5", "5", "5"}));
  }
  openThroughDialog(path);
  EXPECT_EQ(boxes.takeTexts(), "");
  EXPECT_EQ(times(), (Times{"10", "20", "30", "40", "50", "60"}));
}

// Answers the next Open dialog as a screen reader does: the name set into the name box, which
// never takes the focus, and the dialog accepted.
void putWithoutFocus(const std::string& name) {
  auto* timer = new QTimer(QApplication::instance());
  QObject::connect(timer, &QTimer::timeout, [timer, name] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    if (auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      nameBox->setText(QString::fromStdString(name));
    static_cast<QDialog*>(dialog)->accept();
  });
  timer->start(10);
}

// The second Open dialog offers the ROM opened before, chosen in its folder's list; a name put
// into the box afterwards is the one opened, not the file the list still had chosen.
TEST_F(Window, ANamePutIntoTheOfferedDialogWinsOverTheListsChoice) {
  testing_support::TempFolder folder;
  const auto first = folder.write("first.nes", romWithTimes({10, 20, 30, 40, 50, 60}, 5));
  const auto second = folder.write("second.nes", romWithTimes({15, 25, 35, 45, 55, 65}, 6));
  openThroughDialog(first);
  putWithoutFocus(second);
  click(form->Button1);
  EXPECT_EQ(boxes.takeTexts(), "");
  EXPECT_EQ(times(), (Times{"15", "25", "35", "45", "55", "65"}));
}

// The dialog's history and last folder would go to the user's settings, which the program
// keeps none of.
TEST_F(Window, TheOpenDialogLeavesNoSettings) {
  testing_support::TempFolder home;
  ::setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  ::setenv("HOME", home.path().c_str(), 1);
  testing_support::TempFolder folder;
  openThroughDialog(folder.write("rom.nes", romWithTimes({10, 20, 30, 40, 50, 60}, 7)));
  EXPECT_EQ(boxes.takeTexts(), "");
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

}  // namespace
