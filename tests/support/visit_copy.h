#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace meisaisho::testing {

// A visit folder of its own for a Qt test, copied from a fixture or the example, so files can be
// taken away, changed or written by the window.
class VisitCopy {
 public:
  explicit VisitCopy(const QString& source) {
    for (const QString& name : QDir(source).entryList(QDir::Files)) {
      QFile::copy(source + "/" + name, dir_.filePath(name));
    }
  }
  QString Path() const { return dir_.path(); }
  QString FilePath(const QString& name) const { return dir_.filePath(name); }
  void Remove(const QString& name) const { QFile::remove(dir_.filePath(name)); }
  QByteArray Read(const QString& name) const {
    QFile file(dir_.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace meisaisho::testing
