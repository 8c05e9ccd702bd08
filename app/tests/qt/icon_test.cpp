// The window's compiled-in icon against the desktop's 16-pixel icon.

#include <QImage>

#include <gtest/gtest.h>

#include "app/vellmark_icon.xpm"

namespace {

// The window's compiled-in icon and the desktop's icons are one picture: the 16 px PNG made
// from the SVG holds exactly the window icon's pixels.
TEST(Icon, TheDesktopIconsShowTheWindowIcon) {
  const QImage window = QImage(vellmark_icon_xpm).convertToFormat(QImage::Format_ARGB32);
  const QImage desktop = QImage(VELLMARK_ICON_16).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(window.size(), QSize(16, 16));
  ASSERT_EQ(desktop.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const QRgb a = window.pixel(x, y), b = desktop.pixel(x, y);
      if (qAlpha(a) == 0 && qAlpha(b) == 0) continue;  // transparent either way
      EXPECT_EQ(a, b) << "pixel " << x << ", " << y;
    }
}

}  // namespace
