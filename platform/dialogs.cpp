#include "platform/dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>

#include "platform/application.h"
#include "platform/exceptions.h"
#include "platform/io_codes.h"
#include "platform/qt_widget.h"

namespace platform {
namespace {

// The chosen name as the file system has it. A name whose bytes are not valid in the locale's
// encoding reaches the dialog with replacement characters, and those bytes are lost: opening
// what the dialog shows would open another file, so none is opened.
std::string fileNameBytes(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  if (name.contains(QChar::ReplacementCharacter) || QFile::decodeName(bytes) != name)
    throw EInOutError(kInvalidFilename);
  return bytes.toStdString();
}

}  // namespace

TOpenDialog::TOpenDialog(TControl* owner, std::string name)
    : TComponent(std::move(name)), owner_(owner) {}

bool TOpenDialog::execute() {
  // Built only when asked for: the toolkit's own dialog, so that it behaves alike everywhere.
  QFileDialog dialog(owner_ ? widgetOf(*owner_) : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setSizeGripEnabled(true);
  if (!fileName_.empty()) {
    // The name box starts with the whole name chosen last, folder and file, in its folder. The
    // box selects the file in the list as it fills, and a selection would win over a name put
    // in the box later without the box's focus (by a screen reader, say): it is dropped.
    const QString last = QFile::decodeName(QByteArray::fromStdString(fileName_));
    dialog.setDirectory(QFileInfo(last).absolutePath());
    auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (nameBox && list) {
      nameBox->setText(last);
      list->selectionModel()->clearSelection();
    }
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  fileName_ = fileNameBytes(dialog.selectedFiles().constFirst());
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
