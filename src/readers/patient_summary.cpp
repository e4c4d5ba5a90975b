#include "readers/patient_summary.h"

#include <optional>

#include "text/cp932.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"
#include "text/text_lines.h"

namespace meisaisho {
namespace {

constexpr int kPointsField = 14;

std::string EndedEarlyMessage(int linesRead) {
  return "meisai.txt は " + std::to_string(linesRead) +
         " 行で終わっています。3 行目 (点数と負担金額の行) がありません";
}

}  // namespace

void ScanSummaryLine(std::string_view lineText,
                     const std::function<void(int, const std::string&)>& onField,
                     const std::function<void(const std::string&)>& onLineEnd) {
  std::string field;
  int commas = 0;
  for (std::size_t i = 0; i < lineText.size(); ++i) {
    const char byte = lineText[i];
    if (byte == ',') {
      onField(++commas, field);
      field.clear();
    } else if (IsLeadByte(static_cast<unsigned char>(byte))) {
      field.push_back(byte);
      if (i + 1 < lineText.size()) field.push_back(lineText[++i]);
    } else if (byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r') {
      // white space is left out
    } else {
      field.push_back(byte);
    }
  }
  onLineEnd(field);
}

namespace {

void ReadSummary(std::string_view fileBytes, PatientSummary& summary) {
  TextLines lines(fileBytes);

  std::optional<std::string> nameLine = lines.Next();
  if (!nameLine) throw LoadError(EndedEarlyMessage(0));
  summary.PatientName = Cp932ToUtf8(WithoutLineEnds(*nameLine));

  lines.Next();
  std::optional<std::string> mainLine = lines.Next();
  if (!mainLine) throw LoadError(EndedEarlyMessage(lines.LinesRead()));

  ScanSummaryLine(
      LineText(*mainLine),
      [&](int k, const std::string& field) {
        if (k == 1) {
          summary.ChartNumber = Cp932ToUtf8(field.size() > 2 ? field.substr(2) : std::string());
        } else if (k == 2) {
          summary.VisitDate = Cp932ToUtf8(field);
        } else if (k == kPointsField) {
          summary.PointsText = Cp932ToUtf8(field);
        }
      },
      [&](const std::string& field) {
        summary.BilledAmount = ParseInt32(field);
        summary.AmountText = Cp932ToUtf8(field);
      });

  // Line 4 is passed over; the public-expense line, when there is one, is line 5.
  if (!lines.Next()) return;
  std::optional<std::string> publicLine = lines.Next();
  if (!publicLine) return;

  int32_t publicPoints = 0;
  ScanSummaryLine(
      LineText(*publicLine),
      [&](int k, const std::string& field) {
        if (k != kPointsField) return;
        if (field == "0") {
          publicPoints = 0;
          return;
        }
        // The points show the public part even when it then proves no number.
        summary.PointsText =
            summary.PointsText.value_or("") + "(公費分 " + Cp932ToUtf8(field) + ")";
        publicPoints = ParseInt32(field);
      },
      [&](const std::string& field) {
        summary.PublicAmountText = Cp932ToUtf8(field);
        if (publicPoints == 0) return;
        const int64_t billed = int64_t{summary.BilledAmount} + ParseInt32(field);
        if (billed < INT32_MIN || billed > INT32_MAX) {
          throw LoadError("meisai.txt の 5 行目: 公費分を足した請求金額 " + std::to_string(billed) +
                          " は扱える金額を超えています");
        }
        summary.BilledAmount = static_cast<int32_t>(billed);
        summary.PublicAmountAdded = true;
      });
}

}  // namespace

ReadResult<PatientSummary> ReadPatientSummary(std::string_view fileBytes) {
  return ReadUntilFailure<PatientSummary>(
      [&](PatientSummary& summary) { ReadSummary(fileBytes, summary); });
}

}  // namespace meisaisho
