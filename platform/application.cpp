#include "platform/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

#include "platform/exceptions.h"
#include "platform/qt_widget.h"

namespace platform {
namespace {

TApplication* current = nullptr;

}  // namespace

struct TApplication::Toolkit {
  Toolkit(int& argc, char** argv) : application(argc, argv) {}
  QApplication application;
};

TApplication::TApplication(int& argc, char** argv)
    : toolkit_(std::make_unique<Toolkit>(argc, argv)),
      title_(applicationTitleFor(QCoreApplication::applicationFilePath().toStdString())) {
  current = this;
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
  box.exec();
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
