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
// The points are field 14 and the amount the last: a summary line has at least 15 fields.
constexpr int kFewestFields = kPointsField + 1;
// No real name or summary line comes near this (the host's own lines hold at most 126 bytes); a
// longer line is no such line, and is not taken apart byte by byte.
constexpr std::size_t kLongestLine = 1024;

std::string EndedEarlyMessage(int linesRead) {
  return "meisai.txt は " + std::to_string(linesRead) +
         " 行で終わっています。3 行目 (点数と負担金額の行) がありません";
}

std::string LineError(int line, const std::string& what) {
  return "meisai.txt の " + std::to_string(line) + " 行目: " + what;
}

void RequireShortLine(int line, const char* what, std::string_view text) {
  const std::size_t size = LineText(text).size();
  if (size <= kLongestLine) return;
  throw LoadError(LineError(line, std::string(what) + "が " + std::to_string(size) +
                                      " バイトあり、長すぎます (" + std::to_string(kLongestLine) +
                                      " バイトまでです)"));
}

// A line of the host's that must hold at least the points and the amount.
void RequireFields(int line, int commas) {
  if (commas + 1 >= kFewestFields) return;
  throw LoadError(LineError(line, "項目が " + std::to_string(commas + 1) +
                                      " 個しかありません (点数と金額の行には " +
                                      std::to_string(kFewestFields) + " 個以上あるはずです)"));
}

// Points and amounts are whole numbers of at least 0. The error names the line and the value;
// only a text that is no number at all, in a field the file's rules read as a number, stays the
// conversion error as it stands (conversionAsItStands).
int32_t NonNegative(int line, const char* what, Cp932View field, bool conversionAsItStands) {
  int32_t value = 0;
  try {
    value = ParseInt32(field);
  } catch (const ConversionError&) {
    if (conversionAsItStands) throw;
    throw LoadError(LineError(line, std::string(what) + " " + NotANumberMessage(ToUtf8(field))));
  } catch (const LoadError& error) {
    throw LoadError(LineError(line, std::string(what) + ": " + error.Text()));
  }
  if (value < 0) {
    throw LoadError(
        LineError(line, std::string(what) + " " + std::to_string(value) + " が負の数です"));
  }
  return value;
}

}  // namespace

void ScanSummaryLine(Cp932View line, const std::function<void(int, Cp932View)>& onField,
                     const std::function<void(Cp932View)>& onLineEnd) {
  const std::string_view lineText = line.Bytes();
  std::string field;
  int commas = 0;
  for (std::size_t i = 0; i < lineText.size(); ++i) {
    const char byte = lineText[i];
    if (byte == ',') {
      onField(++commas, Cp932View(field));
      field.clear();
    } else if (IsLeadByte(static_cast<unsigned char>(byte))) {
      // Only a byte that can end the character is taken with it: a lead byte before a separator
      // or a digit stands alone, and the separator or digit stays what it is.
      field.push_back(byte);
      if (i + 1 < lineText.size() && IsTrailByte(static_cast<unsigned char>(lineText[i + 1])))
        field.push_back(lineText[++i]);
    } else if (byte == ' ' || byte == '\t' || byte == '\v' || byte == '\f' || byte == '\r') {
      // white space is left out
    } else {
      field.push_back(byte);
    }
  }
  onLineEnd(Cp932View(field));
}

namespace {

void ReadSummary(Cp932View fileBytes, PatientSummary& summary) {
  TextLines lines(fileBytes.Bytes(), "meisai.txt");

  std::optional<std::string> nameLine = lines.Next();
  if (!nameLine) throw LoadError(EndedEarlyMessage(0));
  RequireShortLine(1, "患者名の行", *nameLine);
  summary.PatientName = ToUtf8(Cp932View(WithoutLineEnds(*nameLine)));

  lines.Next();
  std::optional<std::string> mainLine = lines.Next();
  if (!mainLine) throw LoadError(EndedEarlyMessage(lines.LinesRead()));
  RequireShortLine(3, "点数と負担金額の行", *mainLine);

  int mainCommas = 0;
  ScanSummaryLine(
      Cp932View(LineText(*mainLine)),
      [&](int k, Cp932View field) {
        mainCommas = k;
        if (k == 1) {
          // The two bytes before the number are whole characters: a chart number that would
          // start with the second half of one is no chart number.
          if (field.Size() > 2 && CharacterBoundaryAtOrBefore(field.Bytes(), 2) != 2) {
            throw LoadError(LineError(
                3, "カルテ番号の欄 '" + ToUtf8(field) + "' の 3 バイト目が文字の途中です"));
          }
          summary.ChartNumber = ToUtf8(field.Size() > 2 ? field.Substr(2) : Cp932View());
        } else if (k == 2) {
          summary.VisitDate = ToUtf8(field);
        } else if (k == kPointsField) {
          summary.PointsText = ToUtf8(field);
          NonNegative(3, "合計点数", field, false);
        }
      },
      [&](Cp932View field) {
        // With fewer fields the points would be missing and another field taken as the amount.
        RequireFields(3, mainCommas);
        summary.BilledAmount = NonNegative(3, "負担金額", field, true);
        summary.AmountText = ToUtf8(field);
      });

  // Line 4 is passed over; the public-expense line, when there is one, is line 5.
  if (!lines.Next()) return;
  std::optional<std::string> publicLine = lines.Next();
  if (!publicLine) return;
  RequireShortLine(5, "公費分の行", *publicLine);

  int32_t publicPoints = 0;
  ScanSummaryLine(
      Cp932View(LineText(*publicLine)),
      [&](int k, Cp932View field) {
        if (k != kPointsField) return;
        if (field.Bytes() == "0") {
          publicPoints = 0;
          return;
        }
        // The points show the public part even when it then proves no number.
        summary.PointsText = summary.PointsText.value_or("") + "(公費分 " + ToUtf8(field) + ")";
        publicPoints = NonNegative(5, "公費分の点数", field, true);
      },
      [&](Cp932View field) {
        summary.PublicAmountText = ToUtf8(field);
        if (publicPoints == 0) return;
        const int64_t billed =
            int64_t{summary.BilledAmount} + NonNegative(5, "公費分の金額", field, true);
        if (billed < INT32_MIN || billed > INT32_MAX) {
          throw LoadError("meisai.txt の 5 行目: 公費分を足した請求金額 " + std::to_string(billed) +
                          " は扱える金額を超えています");
        }
        summary.BilledAmount = static_cast<int32_t>(billed);
        summary.PublicAmountAdded = true;
      });
}

}  // namespace

ReadResult<PatientSummary> ReadPatientSummary(Cp932View fileBytes) {
  return ReadUntilFailure<PatientSummary>(
      [&](PatientSummary& summary) { ReadSummary(fileBytes, summary); });
}

bool PatientSummaryIsWhole(std::string_view fileBytes) {
  if (fileBytes.empty() || fileBytes.back() != '\n') return false;
  return ReadPatientSummary(Cp932View(fileBytes)).Value.AmountText.has_value();
}

}  // namespace meisaisho
