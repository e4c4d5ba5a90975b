#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/cp932_text.h"
#include "text/load_error.h"

namespace meisaisho {

// What the program takes from the host's "meisai.txt", in UTF-8: each text is converted from the
// file's Shift-JIS as it is taken. A value the file did not reach,
// or that a read stopped before, is absent.
struct PatientSummary {
  std::optional<std::string> PatientName;  // line 1 whole
  std::optional<std::string> ChartNumber;  // line 3's first field without its first two bytes
  std::optional<std::string> VisitDate;    // line 3's second field
  // Line 3's 14th field, followed by "(公費分 <points>)" when line 5 has public points.
  std::optional<std::string> PointsText;
  // Line 3's last field as written; present once it has read as a number.
  std::optional<std::string> AmountText;
  std::string PublicAmountText;  // line 5's last field
  int32_t BilledAmount = 0;      // the amount, the public amount added when there is one
  bool PublicAmountAdded = false;
};

// Splits one summary line (its text, without the line feed) into fields. onField(k, field) is
// called at the k-th ',' with the field collected since the previous one; onLineEnd(field) after
// the line's last byte with the field behind the last ','. Blanks, tabs, vertical tabs, form feeds
// and carriage returns are left out of the fields, and a double-byte character is never taken
// apart, even when its second byte is a ','.
void ScanSummaryLine(Cp932View lineText, const std::function<void(int, Cp932View)>& onField,
                     const std::function<void(Cp932View)>& onLineEnd);

// Reads "meisai.txt": the patient's name, chart number, visit date, total points and amount. The
// read stops with a LoadError when the file ends before its summary line or a number is not one,
// and keeps what it read before.
ReadResult<PatientSummary> ReadPatientSummary(Cp932View fileBytes);

// Whether the host has written the summary to its end: it has its points and amount line, read
// through to its amount, and every line it has ends in a line feed.
bool PatientSummaryIsWhole(std::string_view fileBytes);

}  // namespace meisaisho
