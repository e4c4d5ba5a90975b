#pragma once

class QCoreApplication;

namespace meisaisho {

// Makes Qt's own texts (dialog buttons, the file dialog, an editor's context menu) Japanese, from
// the translations Qt installs with its Japanese language pack. Without them Qt's texts stay
// English; that is no error.
void InstallQtJapanese(QCoreApplication& application);

}  // namespace meisaisho
