#include "visit/record_document.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "statement/columns.h"
#include "visit/dump_json.h"
#include "visit/issued_record.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// A record's document is the statement as it was printed, edits and all, fresh from a load: the
// fields and the rows down to the statement's end, nothing below it, nothing marked as edited.
TEST(RecordDocument, HoldsTheStatementAsItWasPrinted) {
  VisitDocument printed;
  printed.SetFieldText(Field::ChartNumber, "0001234");
  printed.SetFieldText(Field::PatientName, "山田　太郎");
  printed.SetFieldText(Field::Remarks, "予防接種 2000円");
  const char* rows[][kColumnCount] = {{"基本", "再診料", "73", "1"},
                                      {"", "外来管理加算", "52", "1"},
                                      {"投薬", "処方箋料", "60", "1"}};
  int row = 0;
  for (const auto& cells : rows) {
    for (int column = 0; column < kColumnCount; ++column)
      printed.SetCell(column, row, cells[column]);
    ++row;
  }
  // Below the statement's end, after a row without an item name: no part of what was printed.
  printed.SetCell(kNameColumn, row + 1, "空行の下");
  printed.FinishLoad(true);
  printed.SetFieldText(Field::BilledAmount, "9910 円");
  printed.SetCell(kPointsColumn, 1, "50");

  IssueFacts facts;
  facts.IssuedAt = 1'800'000'000;
  facts.Issue = 2;
  facts.Sha256 = "00";
  const std::optional<IssuedRecord> record = ParseIssuedRecord(IssuedRecordJson(printed, facts));
  ASSERT_TRUE(record.has_value());
  const auto document = RecordDocument(*record);

  for (int i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    EXPECT_EQ(document->FieldText(field), printed.FieldText(field)) << FieldJsonKey(field);
  }
  ASSERT_EQ(document->StatementEnd(), printed.StatementEnd());
  for (int at = 0; at < printed.StatementEnd(); ++at) {
    for (int column = 0; column < kColumnCount; ++column)
      EXPECT_EQ(document->Cell(column, at), printed.Cell(column, at)) << at << ", " << column;
  }
  EXPECT_EQ(document->UsedRowCount(), printed.StatementEnd());
  EXPECT_TRUE(document->LoadComplete());
  EXPECT_FALSE(document->HasEdits());
}

// A record edited by hand, or filed by a later version, may hold what the program never writes:
// a cell that is no text reads as empty, a row that is no list as a row without an item name,
// which ends the statement there.
TEST(RecordDocument, ReadsOnlyTextsAndEndsAtTheFirstRowWithoutAnItemName) {
  const std::optional<IssuedRecord> record = ParseIssuedRecord(R"({
    "chartNumber": "7", "visitDate": "2026/12/14", "issuedAt": "2026-12-16T07:15:00+09:00",
    "issue": 1, "sha256": "00",
    "fields": {"patientName": "山田", "remarks": 5},
    "rows": [["基本", "再診料", 73, "1"], ["", "処方箋料"], 7, ["", "後の行", "1", "1"]]})");
  ASSERT_TRUE(record.has_value());
  const auto document = RecordDocument(*record);
  EXPECT_EQ(document->FieldText(Field::PatientName), "山田");
  EXPECT_EQ(document->FieldText(Field::Remarks), "");
  EXPECT_EQ(document->StatementEnd(), 2);
  EXPECT_EQ(document->UsedRowCount(), 2);
  EXPECT_EQ(document->Cell(kNameColumn, 0), "再診料");
  EXPECT_EQ(document->Cell(kPointsColumn, 0), "");
  EXPECT_EQ(document->Cell(kCountColumn, 0), "1");
  EXPECT_EQ(document->Cell(kNameColumn, 1), "処方箋料");
  EXPECT_EQ(document->Cell(kCountColumn, 1), "");
}

}  // namespace
}  // namespace meisaisho
