#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meisaisho {

class VisitDocument;

// The parts of the fee schedule a receipt shows the points of, in the receipt's order; each adds up
// the rows of the statement's sections it stands for.
enum class FeePart {
  Consultation,  // 基本
  Management,    // 指導管理
  HomeCare,      // 在宅
  Medication,    // 処方
  Injection,     // 注射
  Treatment,     // 処置
  Surgery,       // 手術
  Tests,         // 検査
  Imaging,       // 画像診断
  Other,         // その他
};
inline constexpr std::size_t kFeePartCount = 10;

// The part's name on the receipt: "初・再診料", "医学管理等", "在宅医療", "投薬", "注射", "処置",
// "手術", "検査", "画像診断", "その他" (UTF-8).
const char* FeePartName(FeePart part);

// The part a section title of the statement's first column stands for. A title the decoder never
// writes (one typed over) counts as その他, so that the parts always make the whole sum.
FeePart FeePartOfTitle(std::string_view title);

// The statement's points added up: points times count over the rows as printed (up to the first
// row with an empty item name; an empty count counts as 1), against the total points of the
// patient summary. A row without points adds nothing; rows whose points or count are not plain
// numbers of up to 9 digits, or that would carry the sum past 64 bits, are left out and named. It
// only informs: nothing is refused for it, since the host may write rows that do not add up for
// reasons of its own.
struct PointsCheck {
  std::optional<std::int64_t> Sum;    // none when no row could be counted
  std::optional<std::int64_t> Total;  // the total points as a number, when the field holds one
  std::vector<int> LeftOut;           // statement rows (0 is the first) left out of the sum
  // The sum by part: each counted row under the section title above it (rows above every title
  // under その他). The parts add up to Sum, the rows left out being left out of both.
  std::array<std::int64_t, kFeePartCount> PartSums{};

  // How far the sum is from the total, when both are known.
  std::optional<std::int64_t> Difference() const;
};

PointsCheck CheckPoints(const VisitDocument& document);

// The status line: "明細の計 2545 点", with "　合計点数と 90 点違います" when the sum
// and the total differ.
std::string PointsCheckLine(const PointsCheck& check);
// Only the warning: "合計点数と 90 点違います"; empty when the statement adds up or
// there is nothing to compare.
std::string PointsCheckWarning(const PointsCheck& check);
// The rows left out, for a tooltip, each by the number people give it (ShownRowNumber); empty when
// none was.
std::string PointsLeftOutNote(const PointsCheck& check, const VisitDocument& document);

}  // namespace meisaisho
