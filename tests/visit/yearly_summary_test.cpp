// A patient's year drawn from the archive's records: each visit of the chart number once, with
// its latest issue's amounts and what they corrected, counted by the day it was paid or its visit
// date, the costs outside the insurance apart.
#include "visit/yearly_summary.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace meisaisho {
namespace {

const std::string kYen = "\xE5\x86\x86";                    // 円
const std::string kUndecided = "\xE6\x9C\xAA\xE5\xAE\x9A";  // 未定

struct Filed {
  std::string Chart, Date;
  int Issue;
  std::string Copay, Billed;                            // as printed
  std::optional<IssuedAmounts> Amounts = std::nullopt;  // none: filed before records held them
  std::string Receipt = {};
};

IssuedStatement Statement(const Filed& filed) {
  auto record = std::make_shared<IssuedRecord>();
  record->ChartNumber = filed.Chart;
  record->VisitDate = filed.Date;
  record->Fields[static_cast<std::size_t>(Field::ReceiptDate)] = filed.Receipt;
  record->Issue = filed.Issue;
  record->Fields[static_cast<std::size_t>(Field::CopayAmount)] = filed.Copay;
  record->Fields[static_cast<std::size_t>(Field::BilledAmount)] = filed.Billed;
  record->Amounts = filed.Amounts;
  IssuedStatement statement;
  statement.Record = std::move(record);
  return statement;
}

std::vector<IssuedStatement> Statements(const std::vector<Filed>& filed) {
  std::vector<IssuedStatement> statements;
  for (const Filed& one : filed)
    statements.push_back(Statement(one));
  return statements;
}

TEST(YearlySummary, EachVisitOnceWithItsLatestIssueAndWhatItCorrected) {
  IssuedStatement withoutRecord;
  withoutRecord.Entry.ChartNumber = "0001234";
  withoutRecord.Entry.VisitDate = "2026-05-01";
  std::vector<IssuedStatement> statements = Statements({
      {"0001234", "2026/12/14", 1, "7910 " + kYen, "7910 " + kYen},
      // Issued again with a vaccination: the record's numbers count, the texts are only shown.
      {"0001234", "2026/12/14", 2, "7910 " + kYen, "11610 " + kYen,
       IssuedAmounts{7910, 3700, 11610}},
      {"0001234", "2026/3/5", 1, "1200 " + kYen, "1200 " + kYen},
      {"0001234", "2026/3/5", 2, "1200 " + kYen, "1200 " + kYen},  // the same again: no 訂正
      // Two records of one first issue, as a filing cut off once left them: the later counts.
      {"0001234", "2026/06/02", 1, "9 " + kYen, "9 " + kYen},
      {"0001234", "2026/06/02", 1, "400 " + kYen, "400 " + kYen},
      {"0001234", "2025/12/30", 1, "100 " + kYen, "100 " + kYen},   // the year before
      {"001234", "2026/06/01", 1, "300 " + kYen, "300 " + kYen},    // another chart
      {"0001234 ", "2026/06/03", 1, "500 " + kYen, "500 " + kYen},  // not exactly it
      {"0001234", "2026/07/01", 1, kUndecided, "5000 " + kYen},
  });
  statements.push_back(withoutRecord);
  const YearlySummary summary = SummarizeYear(statements, "0001234", 2026);

  const struct {
    std::string Date;
    int Issue;
    IssuedAmounts Amounts;
    bool Corrected;
    std::optional<long long> EarlierBilled;
    std::string EarlierBilledText;
  } expected[] = {
      {"2026/3/5", 2, {1200, 0, 1200}, false, std::nullopt, ""},
      {"2026/06/02", 1, {400, 0, 400}, false, std::nullopt, ""},
      {"2026/07/01", 1, {std::nullopt, std::nullopt, 5000}, false, std::nullopt, ""},
      {"2026/12/14", 2, {7910, 3700, 11610}, true, 7910, "7910 " + kYen},
  };
  ASSERT_EQ(summary.Visits.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Date);
    const YearlyVisit& visit = summary.Visits[i];
    EXPECT_EQ(visit.VisitDate, expected[i].Date);
    EXPECT_EQ(visit.Issue, expected[i].Issue);
    EXPECT_EQ(visit.Amounts, expected[i].Amounts);
    EXPECT_EQ(visit.Corrected, expected[i].Corrected);
    EXPECT_EQ(visit.Earlier.Billed, expected[i].EarlierBilled);
    EXPECT_EQ(visit.EarlierBilledAmount, expected[i].EarlierBilledText);
  }
  EXPECT_EQ(summary.Visits.back().BilledAmount, "11610 " + kYen);
  // The 保険外 vaccination apart from the insured copay, each with its own total.
  EXPECT_EQ(summary.CopayTotal, 1200 + 400 + 7910);
  EXPECT_EQ(summary.UninsuredTotal, 3700);
  EXPECT_EQ(summary.BilledTotal, 1200 + 400 + 11610);
  EXPECT_EQ(summary.LeftOut, 1);
  EXPECT_EQ(summary.Corrected, 1);
}

TEST(YearlySummary, AVisitCountsInTheYearItWasPaidOrByItsVisitDate) {
  const std::vector<IssuedStatement> statements = Statements({
      {"0001234", "2026/12/28", 1, "700 " + kYen, "700 " + kYen, IssuedAmounts{700, 0, 700},
       "2027/01/05"},
      {"0001234", "2026/11/02", 1, "300 " + kYen, "300 " + kYen, IssuedAmounts{300, 0, 300},
       "2026/11/02"},
      // A record without a 領収日 with a year counts by its visit date.
      {"0001234", "2026/10/01", 1, "100 " + kYen, "100 " + kYen, std::nullopt, ""},
  });
  const struct {
    YearBasis Basis;
    int Year;
    std::vector<std::string> Dates;
    long long Total;
    std::vector<std::string> Receipts;  // a visit without a 領収日 shows its visit date
  } cases[] = {
      {YearBasis::ReceiptDate,
       2026,
       {"2026/10/01", "2026/11/02"},
       400,
       {"2026/10/01", "2026/11/02"}},
      {YearBasis::ReceiptDate, 2027, {"2026/12/28"}, 700, {"2027/01/05"}},
      {YearBasis::VisitDate,
       2026,
       {"2026/10/01", "2026/11/02", "2026/12/28"},
       1100,
       {"2026/10/01", "2026/11/02", "2027/01/05"}},
      {YearBasis::VisitDate, 2027, {}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Year);
    SCOPED_TRACE(c.Basis == YearBasis::VisitDate ? "by visit" : "by receipt");
    const YearlySummary summary = SummarizeYear(statements, "0001234", c.Year, c.Basis);
    std::vector<std::string> dates, receipts;
    for (const YearlyVisit& visit : summary.Visits) {
      dates.push_back(visit.VisitDate);
      receipts.push_back(visit.ReceiptDate);
    }
    EXPECT_EQ(dates, c.Dates);
    EXPECT_EQ(receipts, c.Receipts);
    EXPECT_EQ(summary.BilledTotal, c.Total);
  }
  const YearlySummary paid = SummarizeYear(statements, "0001234", 2027);
  ASSERT_EQ(paid.Visits.size(), 1u);
  EXPECT_EQ(paid.Visits.front().ReceiptDate, "2027/01/05");
}

// The visits go by the day that counted them into the year: by 領収日, a visit paid late comes
// after one seen later and paid at once; by visit date, in the order of the visits.
TEST(YearlySummary, TheVisitsGoByTheDayThatCountedThem) {
  const std::vector<IssuedStatement> statements = Statements({
      {"0001234", "2026/03/01", 1, "100 " + kYen, "100 " + kYen, IssuedAmounts{100, 0, 100},
       "2026/05/01"},
      {"0001234", "2026/04/01", 1, "200 " + kYen, "200 " + kYen, IssuedAmounts{200, 0, 200},
       "2026/04/02"},
  });
  const std::pair<YearBasis, std::vector<std::string>> cases[] = {
      {YearBasis::ReceiptDate, {"2026/04/01", "2026/03/01"}},
      {YearBasis::VisitDate, {"2026/03/01", "2026/04/01"}},
  };
  for (const auto& [basis, expected] : cases) {
    std::vector<std::string> dates;
    for (const YearlyVisit& visit : SummarizeYear(statements, "0001234", 2026, basis).Visits)
      dates.push_back(visit.VisitDate);
    EXPECT_EQ(dates, expected) << (basis == YearBasis::VisitDate ? "by visit" : "by receipt");
  }
}

TEST(YearlySummary, OnlyPlainNumbersAreAmounts) {
  const struct {
    std::string Text;
    std::optional<long long> Yen;
  } cases[] = {
      {"7910 " + kYen, 7910},
      {"7910" + kYen, 7910},
      {" 0 " + kYen + " ", 0},
      {"7910", 7910},
      {"", std::nullopt},
      {kYen, std::nullopt},
      {"7,910 " + kYen, std::nullopt},
      {"-500 " + kYen, std::nullopt},
      {"12.5 " + kYen, std::nullopt},
      {kUndecided, std::nullopt},
      {"1234567890123456 " + kYen, std::nullopt},  // more digits than any amount
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(YenOfAmount(c.Text), c.Yen) << c.Text;
    // A field's value reads the same, a number or not.
    EXPECT_EQ(YenOfAmount(UnitValueOfText(Unit::Yen, c.Text)), c.Yen) << c.Text;
  }
}

TEST(YearlySummary, AVisitDatesYearIsItsFourDigitsBeforeTheSlash) {
  const struct {
    std::string Date;
    std::optional<int> Year;
  } cases[] = {
      {"2026/12/14", 2026},       {"2026/1/5", 2026}, {"R8/12/14", std::nullopt},
      {"20261214", std::nullopt}, {"", std::nullopt}, {"202a/01/01", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Date);
    EXPECT_EQ(YearOfVisitDate(c.Date), c.Year) << c.Date;
  }
}

}  // namespace
}  // namespace meisaisho
