#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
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

}  // namespace meisaisho::testing
