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

// The face to ask for when drawing the printed statement: its font where that is installed, else
// the substitute Qt would take for it, by the substitute's own name. Asked for by its own
// name, Qt looks up the fallbacks of every script the text holds (a fontconfig sort each) on its
// way to the substitute; named directly, the substitute needs them only for a character it lacks,
// and the glyphs drawn are the same. Call once the application exists.
QString ReportFontFace();

// Makes the window's font the application's: message boxes, the print preview and the folder
// dialog then draw their Japanese in it too, where Qt's default face would leave it to a
// monospaced fallback. Call once the application exists.
void InstallWindowFont();

}  // namespace meisaisho
