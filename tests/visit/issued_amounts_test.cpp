// An issue's amounts as numbers, worked out from the document when it is issued and filed in its
// record, so that the year's statement never reads a printed text again.
#include "visit/issued_amounts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "statement/fields.h"
#include "visit/issued_record.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// Amounts are worked out from the document's texts, written to the record as JSON and parsed
// again, and must be equal at both ends.
TEST(IssuedAmounts, TheRecordFilesTheStatementsAmountsAndReadsThemBack) {
  const struct {
    const char* What;
    std::string Copay, Billed, Remarks;
    // In order: the copay, the part billed beyond it, and the billed total. 7910 + 3700 = 11610,
    // and without a named fee 4500 - 1200 = 3300. If the copay is no number, the difference is
    // unknown too, but the total stays. A fee too large to read counts for nothing, leaving 100 -
    // 100 = 0.
    IssuedAmounts Amounts;
  } cases[] = {
      {"a vaccination in the remarks",
       "7910 円",
       "11610 円",
       "インフルエンザ予防接種 3700円",
       {7910, 3700, 11610}},
      {"no remarks", "7910 円", "7910 円", "", {7910, 0, 7910}},
      // The billed amount as typed, beyond the copay, without a fee named.
      {"a billed amount beyond the copay", "1200 円", "4500 円", "", {1200, 3300, 4500}},
      {"a copay that is no number", "未定", "5000 円", "", {std::nullopt, std::nullopt, 5000}},
      {"a fee that is no number", "100 円", "100 円", "予防接種 99999999999円", {100, 0, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    VisitDocument document;
    document.SetFieldText(Field::ChartNumber, "0001234");
    document.SetFieldText(Field::VisitDate, "2026/12/14");
    // Differs from the visit date, so the check at the end would notice if the two were mixed up.
    document.SetFieldText(Field::ReceiptDate, "2027/01/05");
    document.SetFieldText(Field::CopayAmount, c.Copay);
    document.SetFieldText(Field::BilledAmount, c.Billed);
    document.SetFieldText(Field::Remarks, c.Remarks);
    EXPECT_EQ(AmountsOfDocument(document), c.Amounts);

    IssueFacts facts;
    facts.IssuedAt = 1798700000;
    facts.Sha256 = std::string(64, '0');
    const std::optional<IssuedRecord> record = ParseIssuedRecord(IssuedRecordJson(document, facts));
    ASSERT_TRUE(record);
    ASSERT_TRUE(record->Amounts);
    EXPECT_EQ(*record->Amounts, c.Amounts);
    EXPECT_EQ(record->FieldText(Field::ReceiptDate), "2027/01/05");
  }
}

// Missing amounts stay absent instead of becoming zeros, while the field texts can still be read.
TEST(IssuedAmounts, ARecordFiledWithoutAmountsHasNone) {
  const std::optional<IssuedRecord> record = ParseIssuedRecord(
      R"({"chartNumber": "1", "visitDate": "2026/12/14", "issuedAt": "2026-12-16T13:45:12+09:00",
          "issue": 1, "sha256": "", "fields": {"copayAmount": "7910 円"}})");
  ASSERT_TRUE(record);
  EXPECT_FALSE(record->Amounts);
  // The difference is worked out from the two texts: 8000 - 7910 = 90.
  EXPECT_EQ(AmountsOfTexts(record->FieldText(Field::CopayAmount), "8000 円"),
            (IssuedAmounts{7910, 90, 8000}));
  // A thousands comma makes the copay no number, so only the billed total is known.
  EXPECT_EQ(AmountsOfTexts("7,910 円", "8000 円"),
            (IssuedAmounts{std::nullopt, std::nullopt, 8000}));
}

}  // namespace
}  // namespace meisaisho
