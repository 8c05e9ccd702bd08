// What only the Qt window shows: its widgets' own sizes and the names its dialog gives back.

#include <QCheckBox>
#include <QWidget>

#include "app/tests/window_fixture.h"
#include "platform/core/mul_div.h"
#include "platform/window/qt/qt_widget.h"
#include "tests/support/oracles.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::widgetOf;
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

}  // namespace
