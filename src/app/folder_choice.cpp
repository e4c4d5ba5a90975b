/*
 * Runs a modal folder dialog whose starting point is read from the settings and written back only
 * after a folder is accepted, so a cancel leaves the remembered one as it was.
 */
#include "app/folder_choice.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>

namespace meisaisho {

std::optional<std::filesystem::path> ChooseVisitFolder(QWidget* parent) {
  QSettings settings(QString::fromUtf16(kSettingsOrganization),
                     QString::fromUtf16(kSettingsApplication));
  const QString key = QString::fromUtf16(kLastFolderKey);
  QString start = settings.value(key).toString();
  // Nothing is stored before the first choice, and a folder stored earlier may have been deleted
  // or unmounted since.
  if (start.isEmpty() || !QDir(start).exists()) start = QDir::homePath();

  QFileDialog dialog(parent, QString::fromUtf16(kChooseFolderTitle), start);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Qt's own dialog on every desktop, so the labels below are the ones shown.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setLabelText(QFileDialog::LookIn, QStringLiteral(u"場所:"));
  dialog.setLabelText(QFileDialog::FileName, QStringLiteral(u"フォルダ:"));
  dialog.setLabelText(QFileDialog::FileType, QStringLiteral(u"種類:"));
  dialog.setLabelText(QFileDialog::Accept, QStringLiteral(u"開く"));
  dialog.setLabelText(QFileDialog::Reject, QStringLiteral(u"キャンセル"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;

  const QString folder = QDir::cleanPath(chosen.front());
  settings.setValue(key, folder);
  // encodeName gives the bytes that name the folder on disk, which is what a POSIX
  // std::filesystem::path holds, so a Japanese folder name still opens.
  return std::filesystem::path(QFile::encodeName(folder).toStdString());
}

}  // namespace meisaisho
