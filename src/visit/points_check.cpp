#include "visit/points_check.h"

#include <cstdlib>
#include <string_view>

#include "decoder/section_lists.h"
#include "statement/row_numbers.h"
#include "statement/units.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// More digits than any real statement holds; a product of two fits in 64 bits. Sums are checked.
constexpr std::size_t kMostDigits = 9;

}  // namespace

const char* FeePartName(FeePart part) {
  static constexpr std::array<const char*, kFeePartCount> kNames = {
      "初・再診料", "医学管理等", "在宅医療", "投薬",     "注射",
      "処置",       "手術",       "検査",     "画像診断", "その他",
  };
  return kNames[static_cast<std::size_t>(part)];
}

FeePart FeePartOfTitle(std::string_view title) {
  // The basic fees' rows stand under "基本"; the nine sections follow in the parts' order.
  if (title == "基本") return FeePart::Consultation;
  for (std::size_t section = 0; section < kSectionCount; ++section) {
    if (title == SectionTitle(static_cast<Section>(section)))
      return static_cast<FeePart>(section + 1);
  }
  return FeePart::Other;
}

std::optional<std::int64_t> PointsCheck::Difference() const {
  if (!Sum || !Total) return std::nullopt;
  return *Sum - *Total;
}

PointsCheck CheckPoints(const VisitDocument& document) {
  PointsCheck check;
  // The total points field holds the number and its unit ("2545 点"), or a text that starts with
  // it ("412(公費分 120) 点"): its leading digits.
  check.Total = LeadingDigits(document.FieldValue(Field::TotalPoints), kMostDigits);
  // The end is found once: looked for at each row, it made the check grow with the square of the
  // statement's rows.
  const int end = document.StatementEnd();
  FeePart part = FeePart::Other;
  for (int row = 0; row < end; ++row) {
    const std::string title = document.Cell(kTitleColumn, row);
    if (!title.empty()) part = FeePartOfTitle(title);
    // A row without points (a name's second line, a title row) adds nothing and is no fault.
    const std::string pointsText = document.Cell(kPointsColumn, row);
    if (pointsText.find_first_not_of(" \t") == std::string::npos) continue;
    const std::string count = document.Cell(kCountColumn, row);
    const std::optional<std::int64_t> points = DigitsInBlanks(pointsText, kMostDigits);
    // An empty count, blanks alone like an empty points cell, counts as once.
    const std::optional<std::int64_t> times = count.find_first_not_of(" \t") == std::string::npos
                                                  ? std::optional<std::int64_t>(1)
                                                  : DigitsInBlanks(count, kMostDigits);
    std::int64_t sum = 0;
    if (!points || !times ||
        __builtin_add_overflow(check.Sum.value_or(0), *points * *times, &sum)) {
      check.LeftOut.push_back(row);
      continue;
    }
    check.Sum = sum;
    check.PartSums[static_cast<std::size_t>(part)] += *points * *times;
  }
  return check;
}

std::string PointsCheckWarning(const PointsCheck& check) {
  const std::optional<std::int64_t> difference = check.Difference();
  if (!difference || *difference == 0) return {};
  return "合計点数と " + FormatShown(Unit::Points, std::llabs(*difference)) + "違います";
}

std::string PointsCheckLine(const PointsCheck& check) {
  if (!check.Sum) return {};
  std::string line = "明細の計 " + FormatShown(Unit::Points, *check.Sum);
  const std::string warning = PointsCheckWarning(check);
  if (!warning.empty()) line += "　" + warning;  // a full-width space between
  return line;
}

std::string PointsLeftOutNote(const PointsCheck& check, const VisitDocument& document) {
  if (check.LeftOut.empty()) return {};
  std::string note = "点数か回数が数でない（または大きすぎる）ので計に入れていない行:";
  for (const int row : check.LeftOut) {
    note += "\n" + std::to_string(ShownRowNumber(row)) + " 行目 " + document.Cell(kNameColumn, row);
  }
  return note;
}

}  // namespace meisaisho
