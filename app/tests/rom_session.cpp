// Opens the ROM named on the command line through the real window and its Open dialog, saves it,
// and quits: one Open ROM and one Save ROM, for tracing the system calls they make.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <iostream>

#include "app/tests/open_dialog_driver.h"
#include "app/unit1.h"
#include "platform/application.h"
#include "platform/qt/qt_widget.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: rom_session ROM\n";
    return 2;
  }
  const QString rom = QString::fromLocal8Bit(argv[1]);
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  platform::TApplication application(qtArgc, argv);
  application.initialize();
  application.createForm(Form1);
  Form1->show();

  auto* chooser = new QTimer;
  QObject::connect(chooser, &QTimer::timeout, [chooser, rom] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    chooser->stop();
    chooseName(dialog, rom);
  });
  chooser->start(0);
  QTimer::singleShot(0, [] {
    static_cast<QAbstractButton*>(platform::widgetOf(*Form1->Button1))->click();
    static_cast<QAbstractButton*>(platform::widgetOf(*Form1->Button2))->click();
    QApplication::quit();
  });
  return application.run();
}
