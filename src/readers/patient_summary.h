#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "readers/field_sink.h"

namespace meisaisho {

// What the program takes from the host's "meisai.txt".
struct PatientSummary {
  std::string PatientName;
  std::string ChartNumber;
  std::string VisitDate;
  std::string PointsText;
  std::string AmountText;
  std::string PublicAmountText;
  int32_t BilledAmount = 0;
};

// Splits one summary line (its text, without the line feed) into fields. onField(k, field) is
// called at the k-th ',' with the field collected since the previous one; onLineEnd(field) after
// the line's last byte with the field behind the last ','. Blanks, tabs, vertical tabs, form feeds
// and carriage returns are left out of the fields, and a double-byte character is never taken
// apart, even when its second byte is a ','.
void ScanSummaryLine(std::string_view lineText,
                     const std::function<void(int, const std::string&)>& onField,
                     const std::function<void(const std::string&)>& onLineEnd);

// Reads "meisai.txt" and shows the patient's data: the chart number, name, visit date, total
// points, copay, billed amount and receipt date. Raises LoadError when the file ends before its
// summary line or a number is not one; the fields set before stay set.
PatientSummary ReadPatientSummary(std::string_view fileBytes, FieldSink& fields);

}  // namespace meisaisho
