#include "visit/yearly_summary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <utility>

#include "statement/units.h"

namespace meisaisho {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A date's year, month and day as numbers for ordering ("2026/3/5" before "2026/12/14"); what is
// no number counts as 0.
std::array<int, 3> DateKey(std::string_view date) {
  std::array<int, 3> key{};
  std::size_t piece = 0;
  for (const char c : date) {
    if (c == '/') {
      if (++piece == key.size()) break;
    } else if (IsDigit(c) && key[piece] < 100000) {
      key[piece] = key[piece] * 10 + (c - '0');
    }
  }
  return key;
}

IssuedAmounts AmountsOf(const IssuedRecord& record) {
  return record.Amounts ? *record.Amounts
                        : AmountsOfTexts(record.FieldText(Field::CopayAmount),
                                         record.FieldText(Field::BilledAmount));
}

// The day that puts the visit into a year: a 領収日 that names none leaves the visit date.
const std::string& CountedDate(const IssuedRecord& record, YearBasis basis) {
  if (basis == YearBasis::ReceiptDate && YearOfVisitDate(record.FieldText(Field::ReceiptDate)))
    return record.FieldText(Field::ReceiptDate);
  return record.VisitDate;
}

}  // namespace

std::optional<int> YearOfVisitDate(std::string_view date) {
  if (date.size() < 5 || date[4] != '/') return std::nullopt;
  const std::optional<std::int64_t> year = DigitsOnly(date.substr(0, 4), 4);
  if (!year) return std::nullopt;
  return static_cast<int>(*year);
}

YearlySummary SummarizeYear(const std::vector<IssuedStatement>& statements,
                            std::string_view chartNumber, int year, YearBasis basis) {
  // Every record of each visit of the chart number, in the order of issue.
  std::map<std::string_view, std::vector<const IssuedRecord*>> issues;
  for (const IssuedStatement& statement : statements) {
    const IssuedRecord* record = statement.Record.get();
    if (record == nullptr || record->ChartNumber != chartNumber) continue;
    issues[record->VisitDate].push_back(record);
  }

  YearlySummary summary;
  std::vector<std::pair<std::string, YearlyVisit>> counted;  // with the date that counted it
  for (auto& [date, records] : issues) {
    // By issue number; of two records of one number (a filing cut off and issued again) the later
    // one, as the statements come oldest first.
    std::stable_sort(
        records.begin(), records.end(),
        [](const IssuedRecord* a, const IssuedRecord* b) { return a->Issue < b->Issue; });
    // A record that a later one of its number stands for was never what the patient kept.
    // Kept from the back, the later of each number; what is left over lies at the front.
    const auto kept = std::unique(
        records.rbegin(), records.rend(),
        [](const IssuedRecord* a, const IssuedRecord* b) { return a->Issue == b->Issue; });
    records.erase(records.begin(), kept.base());
    const IssuedRecord& latest = *records.back();
    const std::string& countedDate = CountedDate(latest, basis);
    if (YearOfVisitDate(countedDate) != year) continue;

    YearlyVisit visit;
    visit.VisitDate = latest.VisitDate;
    const std::string& receipt = latest.FieldText(Field::ReceiptDate);
    visit.ReceiptDate = YearOfVisitDate(receipt) ? receipt : latest.VisitDate;
    visit.CopayAmount = latest.FieldText(Field::CopayAmount);
    visit.BilledAmount = latest.FieldText(Field::BilledAmount);
    visit.Amounts = AmountsOf(latest);
    visit.Issue = latest.Issue;
    // The amounts the patient was last given before they changed: what the latest corrects.
    for (std::size_t i = 1; i < records.size(); ++i) {
      const IssuedAmounts before = AmountsOf(*records[i - 1]);
      if (before == AmountsOf(*records[i])) continue;
      visit.Corrected = true;
      visit.Earlier = before;
      visit.EarlierBilledAmount = records[i - 1]->FieldText(Field::BilledAmount);
    }
    const IssuedAmounts& amounts = visit.Amounts;
    if (amounts.Copay && amounts.Billed) {
      summary.CopayTotal += *amounts.Copay;
      summary.UninsuredTotal += amounts.Uninsured.value_or(0);
      summary.BilledTotal += *amounts.Billed;
    } else {
      ++summary.LeftOut;
    }
    if (visit.Corrected) ++summary.Corrected;
    counted.emplace_back(countedDate, std::move(visit));
  }
  std::stable_sort(counted.begin(), counted.end(), [](const auto& a, const auto& b) {
    return std::pair(DateKey(a.first), DateKey(a.second.VisitDate)) <
           std::pair(DateKey(b.first), DateKey(b.second.VisitDate));
  });
  for (auto& [date, visit] : counted)
    summary.Visits.push_back(std::move(visit));
  return summary;
}

}  // namespace meisaisho
