#pragma once

#include <QString>

namespace meisaisho {

// The window's font and the printed statement's font, by the names the clinic's machines know.
inline const QString kWindowFontFamily = QStringLiteral(u"ＭＳ Ｐゴシック");
inline const QString kReportFontFamily = QStringLiteral(u"ＭＳ Ｐ明朝");
inline constexpr int kWindowFontPointSize = 9;

// Where the two fonts are not installed, draws them with the metric-compatible IPA P-fonts, so
// Japanese text keeps its widths and never shows as boxes. Call once the application exists.
void InstallFontSubstitutions();

// Makes the window's font the application's: message boxes, the print preview and the folder
// dialog then draw their Japanese in it too, where Qt's default face would leave it to a
// monospaced fallback. Call once the application exists.
void InstallWindowFont();

}  // namespace meisaisho
