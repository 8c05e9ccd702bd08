#include "platform/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/application.h"
#include "platform/qt_widget.h"

namespace platform {

TOpenDialog::TOpenDialog(TControl* owner, std::string name)
    : TComponent(std::move(name)), owner_(owner) {}

bool TOpenDialog::execute() {
  // Built only when asked for: the toolkit's own dialog, so that it behaves alike everywhere.
  QFileDialog dialog(owner_ ? widgetOf(*owner_) : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  if (!fileName_.empty()) dialog.selectFile(QString::fromStdString(fileName_));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = dialog.selectedFiles().constFirst().toStdString();
  return true;
}

void showMessage(const std::string& text) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(TApplication::instance().title()));
  box.setIcon(QMessageBox::NoIcon);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QPushButton* ok = box.addButton(QMessageBox::Ok);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

}  // namespace platform
