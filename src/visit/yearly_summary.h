#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "visit/issued_amounts.h"
#include "visit/issued_archive.h"

namespace meisaisho {

// Which day puts a visit into a year: the day it was paid (領収日), as 医療費控除 counts, or the
// visit's own date.
enum class YearBasis { ReceiptDate, VisitDate };

// One visit of a patient's year as the record of its latest issue tells it. Texts are UTF-8, as
// the record holds them.
struct YearlyVisit {
  std::string VisitDate;
  std::string ReceiptDate;   // 領収日 as printed; the visit date where the record has none
  std::string CopayAmount;   // 負担金額 as printed: "7910 円"
  std::string BilledAmount;  // 請求金額 as printed
  // The latest issue's amounts; a visit without its copay or billed amount as a number is shown
  // by its texts and left out of the totals.
  IssuedAmounts Amounts;
  int Issue = 1;  // the latest issue's number
  // The visit was issued again with other amounts: the amounts of the issue before the last
  // change, and its billed amount as printed.
  bool Corrected = false;
  IssuedAmounts Earlier;
  std::string EarlierBilledAmount;
};

// A patient's visits of one year and their totals.
struct YearlySummary {
  std::vector<YearlyVisit> Visits;  // by the day counted, then by visit date
  long long CopayTotal = 0;         // of the visits whose amounts are numbers
  long long UninsuredTotal = 0;
  long long BilledTotal = 0;
  int LeftOut = 0;  // visits whose amounts are no numbers, not in the totals
  int Corrected = 0;
};

// The year's visits of the chart number (UTF-8, compared exactly with the records' chart
// numbers): one for each visit (its chart number and visit date) with the amounts of its latest
// issue, the highest issue number and of two records of one number the later, so that no visit
// is counted twice and a reissue with other amounts replaces what it corrects. A visit counts in
// the year of its latest issue's 領収日 (the visit date where that names no year) or, by
// YearBasis::VisitDate, of its visit date. The amounts are the record's own; a record filed
// before records held them gives them from its texts (AmountsOfTexts). Statements without a
// record, or with one that could not be read, tell no amounts and are passed over.
YearlySummary SummarizeYear(const std::vector<IssuedStatement>& statements,
                            std::string_view chartNumber, int year,
                            YearBasis basis = YearBasis::ReceiptDate);

// The year of a date as the statement prints it: its four digits before the first "/"
// ("2026/12/14" is 2026).
std::optional<int> YearOfVisitDate(std::string_view date);

}  // namespace meisaisho
