#include "platform/fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace meisaisho {

void InstallFontSubstitutions() {
  const QStringList installed = QFontDatabase::families();
  if (!installed.contains(kWindowFontFamily)) {
    QFont::insertSubstitution(kWindowFontFamily, QStringLiteral("IPAPGothic"));
  }
  if (!installed.contains(kReportFontFamily)) {
    QFont::insertSubstitution(kReportFontFamily, QStringLiteral("IPAPMincho"));
  }
}

}  // namespace meisaisho
