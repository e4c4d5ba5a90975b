/*
 * Works out the tint and the tooltip texts for marked fields and cells, in free functions that
 * keep no state.
 */
#include "window/edit_marks.h"

#include <QTextDocument>

namespace meisaisho {

QColor EditedTint(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor amber(255, 196, 0);
  constexpr double kAmber = 0.3;
  // Adding 0.5 before the cut rounds to the nearest: 255 towards 196 gives 237.3, then 237.8, and
  // so 237.
  auto mix = [](int from, int to) { return static_cast<int>(from + (to - from) * kAmber + 0.5); };
  return QColor(mix(base.red(), amber.red()), mix(base.green(), amber.green()),
                mix(base.blue(), amber.blue()));
}

QString LoadedValueTip(const QString& loaded) {
  return QStringLiteral(u"読み込み時: ") +
         (loaded.isEmpty() ? QStringLiteral(u"（空欄）") : loaded);
}

QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  QString lines = text.toHtmlEscaped();
  // After the escaping, which would otherwise turn these tags into visible text.
  lines.replace(u'\n', QStringLiteral("<br>"));
  return QStringLiteral("<p style=\"white-space:pre-wrap\">") + lines + QStringLiteral("</p>");
}

QString SettingsFileCharacterTip() {
  return QStringLiteral(
      u"設定ファイルに書けない文字（絵文字など）があります。このままでは「設定保存」できません");
}

}  // namespace meisaisho
