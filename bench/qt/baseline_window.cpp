// The floor the toolkit sets: a bare Qt window with the same 28 controls, fonts and geometry as
// the real main window, and no logic at all.

#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Scales a design length from a text height of 13 to the actual one, adding 6 to round to the
// nearest pixel: 25 at height 16 gives (400 + 6) / 13 = 31, and at height 13 a length stays as it
// is.
int scaled(int value, int textHeight) { return (value * textHeight + 6) / 13; }

QFont designFont(int pixels) {
  // The first installed family wins, so the order is the preference.
  for (const char* family : {"MS Sans Serif", "DejaVu Sans", "Liberation Sans"}) {
    if (QFontDatabase::hasFamily(family)) {
      QFont font(family);
      font.setPixelSize(pixels);
      return font;
    }
  }
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(pixels);
  return font;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Declared after the application so that it is destroyed first; Qt needs the application object
  // for as long as widgets exist.
  QWidget window;
  window.setWindowTitle("Vellmark");
  const QFont windowFont = designFont(11);
  window.setFont(windowFont);
  const int h = QFontMetrics(windowFont).height();
  // Turns points into pixels at 96 per inch, with 36 added to round: at height 13, 14 points give
  // (1344 + 36) / 72 = 19 and 8 points give 11.
  const QFont largeFont = designFont((scaled(14, h) * 96 + 36) / 72);
  const QFont labelFont = designFont((scaled(8, h) * 96 + 36) / 72);
  auto place = [h](QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(scaled(left, h), scaled(top, h), scaled(width, h), scaled(height, h));
  };

  auto* group = new QGroupBox("Time (sec)", &window);
  place(group, 0, 0, 361, 257);
  for (int level = 0; level < 6; ++level) {
    const int top = 24 + 24 * level;
    auto* name = new QLabel(QString("Level %1").arg(level + 1), group);
    name->setFont(largeFont);
    name->move(scaled(40, h), scaled(top, h));
    // Sizes the label to its text, so the font has to be set before this.
    name->adjustSize();
    place(new QPushButton("<", group), 152, top, 33, 25);
    auto* time = new QLabel("5", group);
    time->setFont(largeFont);
    time->move(scaled(208, h), scaled(top, h));
    time->adjustSize();
    place(new QPushButton(">", group), 264, top, 33, 25);
  }
  place(new QPushButton("Open ROM...", group), 32, 216, 89, 25);
  auto* save = new QPushButton("Save ROM", group);
  place(save, 128, 216, 89, 25);
  save->setEnabled(false);
  place(new QPushButton("About...", group), 224, 216, 89, 25);
  auto* box = new QCheckBox("ROM U/ ROM E", group);
  place(box, 40, 184, 97, 17);
  auto* region = new QLabel("Marble Madness (U)", group);
  region->setFont(labelFont);
  region->move(scaled(184, h), scaled(185, h));
  region->adjustSize();

  // No layout is used, so the window takes its size from the group.
  window.setFixedSize(group->size());
  window.move(301, 245);
  window.show();
  return QApplication::exec();
}
