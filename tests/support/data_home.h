#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace meisaisho::testing {

// An empty $XDG_DATA_HOME of the test's own while it lives, so the archive of issued statements
// starts empty and the user's own archive is never read or written. The old value comes back.
class DataHome {
 public:
  DataHome() : old_(qgetenv("XDG_DATA_HOME")), hadOld_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
  }
  ~DataHome() {
    if (hadOld_)
      qputenv("XDG_DATA_HOME", old_);
    else
      qunsetenv("XDG_DATA_HOME");
  }
  DataHome(const DataHome&) = delete;
  DataHome& operator=(const DataHome&) = delete;

  QString Path() const { return dir_.path(); }
  // The archive's folder under it.
  QString Archive() const { return dir_.filePath(QStringLiteral("meisaisho/issued")); }

 private:
  QTemporaryDir dir_;
  QByteArray old_;
  bool hadOld_;
};

// The archived statements under an archive's folder, by path.
inline QStringList ArchivedStatements(const QString& archive) {
  QStringList files;
  QDirIterator found(archive, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext())
    files << found.next();
  files.sort();
  return files;
}

}  // namespace meisaisho::testing
