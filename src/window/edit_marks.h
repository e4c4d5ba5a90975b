#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace meisaisho {

// The mark of a field or cell whose text is not what the load gave it: the theme's base colour
// tinted towards amber, so it reads in light and dark themes alike. Marks live on the screen
// only; the printed statement reads the document, never the widgets.
QColor EditedTint(const QPalette& palette);

// The tooltip of a marked field or cell: what the load gave it.
QString LoadedValueTip(const QString& loaded);

// The tooltip for a plain text, shown as it stands: QToolTip renders a text that
// Qt::mightBeRichText takes for HTML as HTML, and the host's texts may hold "<font size=7>" or
// the like. Such a text is escaped into HTML of the same lines; any other is kept as it is.
QString PlainToolTip(const QString& text);

// Said in a clinic field's tooltip while it holds a character the Shift-JIS settings file cannot
// hold: "設定保存" refuses to save it. The statement prints every character as typed.
QString SettingsFileCharacterTip();

}  // namespace meisaisho
