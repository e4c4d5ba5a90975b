#include "platform/message_boxes.h"

#include <QMessageBox>

namespace meisaisho {
namespace {

// The text as a box shows it: a NUL byte of a host's file shows as U+FFFD, where it would
// otherwise show as nothing at all.
QString MessageBoxText(const QString& text) {
  QString shown = text;
  shown.replace(QChar(u'\0'), QChar(0xFFFD));
  return shown;
}

// Texts quote the host's files, which may hold anything: they are shown as they stand, never
// read as markup.
void ShowBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(icon, title, QString(), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageBoxText(text));
  box.exec();
}

}  // namespace

void QtMessageBoxes::ShowMessage(QWidget* parent, const QString& title, const QString& text) {
  ShowBox(QMessageBox::NoIcon, parent, title, text);
}

void QtMessageBoxes::ShowError(QWidget* parent, const QString& title, const QString& text) {
  ShowBox(QMessageBox::Critical, parent, title, text);
}

bool QtMessageBoxes::Ask(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, QString(), QMessageBox::Ok | QMessageBox::Cancel,
                  parent);
  box.setTextFormat(Qt::PlainText);
  box.setText(MessageBoxText(text));
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

}  // namespace meisaisho
