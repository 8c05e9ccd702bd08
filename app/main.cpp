// The window program's entry: the application object, its icon and desktop entry, and the main
// window, run until it closes.

#include "app/unit1.h"
#include "app/vellmark_icon.xpm"
#include "platform/window/application.h"

int main(int argc, char** argv) {
  platform::TApplication application(argc, argv);
  application.setIcon(vellmark_icon_xpm);
  application.setDesktopEntry(VELLMARK_APP_ID);
  application.createForm(Form1);
  return application.run();
}
