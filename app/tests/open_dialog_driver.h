#pragma once

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// Drives the real Open dialog as a person does.

// The dialog's name box, with the focus it has when a person types into it: only then does the
// dialog drop the name it offered for a typed one.
inline QLineEdit* focusedNameBox(QFileDialog* dialog) {
  auto* nameBox = dialog->findChild<QLineEdit*>("fileNameEdit");
  QApplication::setActiveWindow(dialog);
  nameBox->setFocus();
  return nameBox;
}

// Puts the name in the name box and accepts it.
inline void chooseName(QFileDialog* dialog, const QString& name) {
  focusedNameBox(dialog)->setText(name);
  static_cast<QDialog*>(dialog)->accept();
}
