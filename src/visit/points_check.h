#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace meisaisho {

class VisitDocument;

// The statement's points added up: points times count over the rows as printed (up to the first
// row with an empty item name; an empty count counts as 1), against the total points of the
// patient summary. A row without points adds nothing; rows whose points or count are not plain
// numbers of up to 9 digits, or that would carry the sum past 64 bits, are left out and named. It
// only informs: nothing is refused for it, since the host may write rows that do not add up for
// reasons of its own.
struct PointsCheck {
  std::optional<std::int64_t> Sum;    // none when no row could be counted
  std::optional<std::int64_t> Total;  // the total points as a number, when the field holds one
  std::vector<int> LeftOut;           // statement rows (1 is the first) left out of the sum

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
// The rows left out, for a tooltip; empty when none was.
std::string PointsLeftOutNote(const PointsCheck& check, const VisitDocument& document);

}  // namespace meisaisho
