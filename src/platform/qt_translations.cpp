/*
 * Loads qtbase_ja into a translator parented to the application, which keeps it alive while
 * installed; when loading fails, the translator is deleted at once.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace meisaisho {

void InstallQtJapanese(QCoreApplication& application) {
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_ja"), folder)) {
    application.installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace meisaisho
