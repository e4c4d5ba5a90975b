#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "visit/issued_archive.h"

namespace meisaisho {

// One visit of a patient's year as the record of its first issue tells it. Texts are UTF-8, as
// the record holds them.
struct YearlyVisit {
  std::string VisitDate;
  std::string CopayAmount;   // 負担金額 as printed: "7910 円"
  std::string BilledAmount;  // 請求金額 as printed
  // The amounts in yen, when both texts are plain numbers: the copay, the rest of the billed
  // amount (billed less copay: other costs, such as a vaccination fee) and the billed amount.
  // A visit without them is shown by its texts and left out of the totals.
  std::optional<long long> CopayYen;
  std::optional<long long> OtherYen;
  std::optional<long long> BilledYen;
};

// A patient's visits of one year and their totals.
struct YearlySummary {
  std::vector<YearlyVisit> Visits;  // by visit date, then by time of issue
  long long CopayTotal = 0;         // of the visits whose amounts are numbers
  long long OtherTotal = 0;
  long long BilledTotal = 0;
  int LeftOut = 0;  // visits whose amounts are no numbers, not in the totals
};

// The year's visits of the chart number (UTF-8, compared exactly with the records' chart
// numbers): one for each visit whose visit date falls in the year, from its first record of its
// first issue (issue 1), so that neither a reissue nor a second record of the first issue is ever
// counted again. Statements without a record, or with one that could not be read,
// tell no amounts and are passed over.
YearlySummary SummarizeYear(const std::vector<IssuedStatement>& statements,
                            std::string_view chartNumber, int year);

// The yen of an amount as printed: digits, then blanks and "円" or nothing ("7910 円", "7910").
// Nothing for any other text, an empty one included.
std::optional<long long> YenOfAmount(std::string_view text);

// The year of a visit date: its four digits before the first "/" ("2026/12/14" is 2026).
std::optional<int> YearOfVisitDate(std::string_view date);

}  // namespace meisaisho
