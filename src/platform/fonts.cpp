#include "platform/fonts.h"

#include <QFont>

namespace meisaisho {

void InstallFontSubstitutions() {
  // A substitute is only looked at when the family itself is not installed, so where the clinic's
  // machine has the original fonts they are used as they are.
  QFont::insertSubstitution(kWindowFontFamily, QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(kReportFontFamily, QStringLiteral("IPAPMincho"));
}

}  // namespace meisaisho
