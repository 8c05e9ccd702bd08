#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>

#include "platform/exceptions.h"
#include "platform/process_start.h"
#include "platform/qt_widget.h"

namespace platform {
namespace {

TApplication* current = nullptr;
char fallbackName[] = "vellmark";

}  // namespace

// The program takes no command-line arguments, so Qt's own options (-reverse, -qwindowtitle
// and the like) never reach it: the toolkit is given only the program's name.
struct TApplication::Toolkit {
  explicit Toolkit(char* programName)
      : arguments{programName, nullptr}, application(count, arguments) {
    // The program keeps no state between runs: the file dialog's history and last folder
    // would go to the user's settings, so user settings go where nothing can be written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
  }
  int count = 1;
  char* arguments[2];
  QApplication application;
};

TApplication::TApplication(int argc, char** argv)
    : toolkit_(startToolkit(argc > 0 ? argv[0] : fallbackName)),
      title_(applicationTitleFor(QCoreApplication::applicationFilePath().toStdString())) {
  current = this;
}

// The process is made safe before the toolkit opens its first file or connection.
std::unique_ptr<TApplication::Toolkit> TApplication::startToolkit(char* programName) {
  startProcess();
  // The window scales itself to the screen's dots per inch and its text height, and keeps its
  // designed position in screen pixels; Qt's own scaling would move it.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  return std::make_unique<Toolkit>(programName);
}

TApplication::~TApplication() {
  forms_.clear();
  current = nullptr;
}

TApplication& TApplication::instance() { return *current; }

void TApplication::initialize() {
  // Closing the main window ends the program; no other window keeps it alive.
  QApplication::setQuitOnLastWindowClosed(true);
}

void TApplication::setIcon(const char* const* xpm) { QApplication::setWindowIcon(QPixmap(xpm)); }

void TApplication::setDesktopEntry(const std::string& id) {
  QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

void TApplication::adoptForm(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back(std::move(form));
}

int TApplication::run() {
  if (mainForm_) mainForm_->show();
  return QApplication::exec();
}

void TApplication::handleException(const std::exception& error) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(title_));
  box.setIcon(QMessageBox::Critical);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(errorBoxText(error.what())));
  box.setStandardButtons(QMessageBox::Ok);
  reserve_.release();
  box.exec();
  reserve_.restore();
}

std::string applicationTitleFor(const std::string& executablePath) {
  QString name = QFileInfo(QString::fromStdString(executablePath)).fileName();
  name.truncate(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
  return (name.left(1) + name.mid(1).toLower()).toStdString();
}

void runGuarded(const TNotifyEvent& handler, TObject* sender) {
  try {
    handler(sender);
  } catch (const std::exception& error) {
    TApplication::instance().handleException(error);
  } catch (...) {
    TApplication::instance().handleException(Exception("Unknown error"));
  }
}

}  // namespace platform
