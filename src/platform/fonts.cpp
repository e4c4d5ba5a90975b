#include "platform/fonts.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>

namespace meisaisho {

void InstallFontSubstitutions() {
  // A substitute is only looked at when the family itself is not installed, so where the clinic's
  // machine has the named fonts they are used as they are.
  QFont::insertSubstitution(kWindowFontFamily, QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(kReportFontFamily, QStringLiteral("IPAPMincho"));
}

QString ReportFontFace() {
  // The face Qt takes for the statement's font, resolved once: the font itself where it is
  // installed under its name or an alias of it, else the substitute. Without merging, the probe
  // asks for no fallbacks of the substitute's own. Anything but the substitute keeps the name.
  static const QString face = [] {
    QFont probe(kReportFontFamily);
    probe.setStyleStrategy(QFont::NoFontMerging);
    const QString substitute = QFont::substitute(kReportFontFamily);
    return QFontInfo(probe).family().compare(substitute, Qt::CaseInsensitive) == 0
               ? substitute
               : kReportFontFamily;
  }();
  return face;
}

void InstallWindowFont() {
  QGuiApplication::setFont(QFont(kWindowFontFamily, kWindowFontPointSize));
}

}  // namespace meisaisho
