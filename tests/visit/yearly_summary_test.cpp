// A patient's year drawn from the archive's records: first issues of the chart number and year
// only, by visit date, with the rest of the billed amount and the totals.
#include "visit/yearly_summary.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace meisaisho {
namespace {

// Literals here are Shift-JIS; the records' texts are UTF-8.
const std::string kYen = "\xE5\x86\x86";                    // 円
const std::string kUndecided = "\xE6\x9C\xAA\xE5\xAE\x9A";  // 未定

IssuedStatement Statement(const std::string& chart, const std::string& date, int issue,
                          const std::string& copay, const std::string& billed) {
  auto record = std::make_shared<IssuedRecord>();
  record->ChartNumber = chart;
  record->VisitDate = date;
  record->Issue = issue;
  record->CopayAmount = copay;
  record->BilledAmount = billed;
  IssuedStatement statement;
  statement.Record = std::move(record);
  return statement;
}

TEST(YearlySummary, FirstIssuesOfTheChartAndYearByVisitDateWithTheirTotals) {
  IssuedStatement withoutRecord;
  withoutRecord.Entry.ChartNumber = "0001234";
  withoutRecord.Entry.VisitDate = "2026-05-01";
  const std::vector<IssuedStatement> statements = {
      Statement("0001234", "2026/12/14", 1, "7910 " + kYen, "7910 " + kYen),
      Statement("0001234", "2026/12/14", 2, "7910 " + kYen, "7910 " + kYen),  // its reissue
      // A second record numbered as its first issue, as a filing cut off once left it.
      Statement("0001234", "2026/12/14", 1, "9 " + kYen, "9 " + kYen),
      Statement("0001234", "2026/3/5", 1, "1200 " + kYen, "4500 " + kYen),   // a vaccination
      Statement("0001234", "2025/12/30", 1, "100 " + kYen, "100 " + kYen),   // the year before
      Statement("0001234", "2027/01/04", 1, "200 " + kYen, "200 " + kYen),   // the year after
      Statement("001234", "2026/06/01", 1, "300 " + kYen, "300 " + kYen),    // another chart
      Statement("0001234 ", "2026/06/02", 1, "400 " + kYen, "400 " + kYen),  // not exactly it
      Statement("0001234", "2026/07/01", 1, kUndecided, "5000 " + kYen),
      Statement("0001234", "2026/07/01", 3, "1 " + kYen, "1 " + kYen),  // a second reissue
      withoutRecord,
  };
  const YearlySummary summary = SummarizeYear(statements, "0001234", 2026);

  const struct {
    std::string Date, Copay, Billed;
    std::optional<long long> CopayYen, OtherYen, BilledYen;
  } expected[] = {
      {"2026/3/5", "1200 " + kYen, "4500 " + kYen, 1200, 3300, 4500},
      {"2026/07/01", kUndecided, "5000 " + kYen, std::nullopt, std::nullopt, std::nullopt},
      {"2026/12/14", "7910 " + kYen, "7910 " + kYen, 7910, 0, 7910},
  };
  ASSERT_EQ(summary.Visits.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].Date);
    const YearlyVisit& visit = summary.Visits[i];
    EXPECT_EQ(visit.VisitDate, expected[i].Date);
    EXPECT_EQ(visit.CopayAmount, expected[i].Copay);
    EXPECT_EQ(visit.BilledAmount, expected[i].Billed);
    EXPECT_EQ(visit.CopayYen, expected[i].CopayYen);
    EXPECT_EQ(visit.OtherYen, expected[i].OtherYen);
    EXPECT_EQ(visit.BilledYen, expected[i].BilledYen);
  }
  EXPECT_EQ(summary.CopayTotal, 1200 + 7910);
  EXPECT_EQ(summary.OtherTotal, 3300);
  EXPECT_EQ(summary.BilledTotal, 4500 + 7910);
  EXPECT_EQ(summary.LeftOut, 1);

  const YearlySummary empty = SummarizeYear(statements, "0001234", 2024);
  EXPECT_TRUE(empty.Visits.empty());
  EXPECT_EQ(empty.BilledTotal, 0);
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
