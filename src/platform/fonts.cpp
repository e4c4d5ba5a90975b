#include "platform/fonts.h"

#include <QFont>
#include <QGuiApplication>

namespace meisaisho {

void InstallFontSubstitutions() {
  // A substitute is only looked at when the family itself is not installed, so where the clinic's
  // machine has the original fonts they are used as they are.
  QFont::insertSubstitution(kWindowFontFamily, QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(kReportFontFamily, QStringLiteral("IPAPMincho"));
}

void InstallWindowFont() {
  QGuiApplication::setFont(QFont(kWindowFontFamily, kWindowFontPointSize));
}

}  // namespace meisaisho
