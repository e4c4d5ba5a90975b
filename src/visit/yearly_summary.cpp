#include "visit/yearly_summary.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>

namespace meisaisho {
namespace {

constexpr std::string_view kYen = "\xE5\x86\x86";  // 円, UTF-8

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  return text;
}

// A visit date's year, month and day as numbers for ordering ("2026/3/5" before "2026/12/14");
// what is no number counts as 0.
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

}  // namespace

std::optional<long long> YenOfAmount(std::string_view text) {
  text = Trimmed(text);
  if (text.size() >= kYen.size() && text.substr(text.size() - kYen.size()) == kYen)
    text = Trimmed(text.substr(0, text.size() - kYen.size()));
  // Up to 15 digits: no amount of a clinic comes near, and the sums stay far from overflowing.
  if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), IsDigit))
    return std::nullopt;
  long long yen = 0;
  for (const char c : text)
    yen = yen * 10 + (c - '0');
  return yen;
}

std::optional<int> YearOfVisitDate(std::string_view date) {
  if (date.size() < 5 || date[4] != '/' || !std::all_of(date.begin(), date.begin() + 4, IsDigit))
    return std::nullopt;
  return (date[0] - '0') * 1000 + (date[1] - '0') * 100 + (date[2] - '0') * 10 + (date[3] - '0');
}

YearlySummary SummarizeYear(const std::vector<IssuedStatement>& statements,
                            std::string_view chartNumber, int year) {
  YearlySummary summary;
  // A visit is paid once: a second record numbered as its first issue (a filing cut off and
  // printed again by an older version) counts no more.
  std::set<std::string_view> counted;
  for (const IssuedStatement& statement : statements) {
    const IssuedRecord* record = statement.Record.get();
    if (record == nullptr || record->Issue != 1 || record->ChartNumber != chartNumber ||
        YearOfVisitDate(record->VisitDate) != year || !counted.insert(record->VisitDate).second)
      continue;
    YearlyVisit visit;
    visit.VisitDate = record->VisitDate;
    visit.CopayAmount = record->CopayAmount;
    visit.BilledAmount = record->BilledAmount;
    const std::optional<long long> copay = YenOfAmount(record->CopayAmount);
    const std::optional<long long> billed = YenOfAmount(record->BilledAmount);
    if (copay && billed) {
      visit.CopayYen = *copay;
      visit.BilledYen = *billed;
      visit.OtherYen = *billed - *copay;
      summary.CopayTotal += *copay;
      summary.OtherTotal += *visit.OtherYen;
      summary.BilledTotal += *billed;
    } else {
      ++summary.LeftOut;
    }
    summary.Visits.push_back(std::move(visit));
  }
  // The statements come oldest issue first; a stable sort keeps that order within a date.
  std::stable_sort(summary.Visits.begin(), summary.Visits.end(),
                   [](const YearlyVisit& a, const YearlyVisit& b) {
                     return DateKey(a.VisitDate) < DateKey(b.VisitDate);
                   });
  return summary;
}

}  // namespace meisaisho
