// Writes the program's compiled-in icon as a PNG file, for the desktop's icon theme.

#include <QImage>

#include <cstdio>

#include "app/vellmark_icon.xpm"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icon_png OUTPUT.png\n");
    return 2;
  }
  return QImage(vellmark_icon_xpm).save(argv[1], "PNG") ? 0 : 1;
}
