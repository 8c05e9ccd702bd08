#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "app/tests/window_fixture.h"

namespace {

using platform::mulDiv;

// The window was designed for a text height of 13; every control scales with the real one.
int scaled(int designed, const QWidget* window) {
  return mulDiv(designed, QFontMetrics(window->font()).height(), 13);
}

TEST_F(Window, StartsWithEveryControlInPlace) {
  const struct {
    const platform::TControl* control;
    int left, top, width, height;
    const char* caption;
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
  for (const auto& d : designed) {
    SCOPED_TRACE(d.control->name());
    const QWidget* widget = w(d.control);
    EXPECT_EQ(d.control->caption(), d.caption);
    EXPECT_EQ(widget->x(), scaled(d.left, window()));
    EXPECT_EQ(widget->y(), scaled(d.top, window()));
    if (d.sizesToText) continue;
    // The check box grows only where this toolkit's box and caption would not fit; its caption
    // is never cut.
    if (d.control == form->CheckBox1) {
      EXPECT_EQ(widget->width(), std::max(scaled(d.width, window()), widget->sizeHint().width()));
    } else {
      EXPECT_EQ(widget->width(), scaled(d.width, window()));
    }
    EXPECT_EQ(widget->height(), scaled(d.height, window()));
  }
  EXPECT_EQ(form->caption(), "Vellmark");
  EXPECT_EQ(window()->windowTitle(), "Vellmark");
  EXPECT_FALSE(form->Button2->enabled());
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_EQ(focusedName(), "Button13");
}

TEST_F(Window, TextSizesItselfAndValueDisplaysKeepRoomForABorder) {
  for (const platform::TControl* text : Controls{form->Label13, form->Label1}) {
    const QFontMetrics metrics(w(text)->font());
    EXPECT_EQ(w(text)->width(), metrics.horizontalAdvance(QString::fromStdString(text->caption())));
    EXPECT_EQ(w(text)->height(), metrics.height());
  }
  const int left = w(form->StaticText1)->x();
  for (const char* caption : {"5", "255", "0"}) {
    form->StaticText1->setCaption(caption);
    const QFontMetrics metrics(w(form->StaticText1)->font());
    EXPECT_EQ(w(form->StaticText1)->width(), metrics.horizontalAdvance(caption) + 4) << caption;
    EXPECT_EQ(w(form->StaticText1)->height(), metrics.height() + 4);
    EXPECT_EQ(w(form->StaticText1)->x(), left);
    EXPECT_EQ(static_cast<QLabel*>(w(form->StaticText1))->text(), caption);
  }
}

TEST_F(Window, FontsAreTheWindowFontAndTheLargeFont) {
  const QFont windowFont = window()->font();
  EXPECT_EQ(windowFont.pixelSize(), 11);
  const QStringList wanted{"MS Sans Serif", "DejaVu Sans", "Liberation Sans"};
  EXPECT_TRUE(wanted.contains(windowFont.family())) << windowFont.family().toStdString();
  const int textHeight = QFontMetrics(windowFont).height();
  const int largePixels = mulDiv(mulDiv(14, textHeight, 13), 96, 72);
  for (const auto* large :
       Controls{form->Label13, form->Label18, form->StaticText1, form->StaticText6}) {
    EXPECT_EQ(w(large)->font().pixelSize(), largePixels) << large->name();
    EXPECT_EQ(w(large)->font().family(), windowFont.family());
  }
  EXPECT_EQ(w(form->Label1)->font().pixelSize(), mulDiv(mulDiv(8, textHeight, 13), 96, 72));
  EXPECT_EQ(w(form->Button13)->font(), windowFont);
  EXPECT_EQ(w(form->CheckBox1)->font(), windowFont);
}

TEST_F(Window, ClientAreaIsTheGroupBoxAndKeepsItsSize) {
  const QSize groupBox = w(form->GroupBox1)->size();
  EXPECT_EQ(window()->size(), groupBox);
  window()->resize(600, 500);
  QApplication::processEvents();
  EXPECT_EQ(window()->size(), groupBox);
  EXPECT_EQ(window()->minimumSize(), window()->maximumSize());
}

// The test machine has DejaVu Sans, whose text height at 11 pixels is the design's 13.
TEST_F(Window, AFaceOfTheDesignedTextHeightKeepsTheDesignedSize) {
  ASSERT_EQ(QFontMetrics(window()->font()).height(), 13) << window()->font().family().toStdString();
  EXPECT_EQ(window()->size(), QSize(361, 257));
  EXPECT_EQ(w(form->Button1)->geometry(), QRect(32, 216, 89, 25));
  EXPECT_EQ(w(form->Label1)->font().pixelSize(), 11);
}

TEST_F(Window, RegionSwitchFlipsTheLabelAndTwoClicksRestoreBoth) {
  click(form->CheckBox1);
  EXPECT_TRUE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (E)");
  click(form->CheckBox1);
  EXPECT_FALSE(form->CheckBox1->checked());
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
}

TEST_F(Window, EachStepButtonActsOnItsOwnRowOnly) {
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
    showTimes({"5", "5", "5", "5", "5", "5"});
    click(b.button);
    Times expected{"5", "5", "5", "5", "5", "5"};
    expected[b.row] = b.result;
    EXPECT_EQ(times(), expected);
  }
  EXPECT_EQ(form->Label1->caption(), "Marble Madness (U)");
  EXPECT_FALSE(form->Button2->enabled());
}

}  // namespace
