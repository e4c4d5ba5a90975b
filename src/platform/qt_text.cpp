/*
 * Carries text between QString and Shift-JIS bytes through UTF-8, the form that Qt and the cp932
 * functions share.
 */
#include "platform/qt_text.h"

#include "platform/cp932.h"

namespace meisaisho {

QString FromShiftJis(const std::string& sjis) {
  return QString::fromStdString(Cp932ToUtf8(sjis));
}

std::string ToShiftJis(const QString& text) {
  return Utf8ToCp932Lossy(text.toStdString());
}

bool FitsShiftJis(const QString& text) {
  return Utf8ToCp932(text.toStdString()).has_value();
}

}  // namespace meisaisho
