#pragma once

#include <QString>
#include <string>

namespace meisaisho {

// The window's texts are Unicode; everything the program reads and writes is Shift-JIS. These are
// the two crossings.
QString FromShiftJis(const std::string& sjis);
// Characters without a Shift-JIS form become '?'.
std::string ToShiftJis(const QString& text);
// Whether every character of the text has a Shift-JIS form.
bool FitsShiftJis(const QString& text);

}  // namespace meisaisho
