#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "report/report_layout.h"
#include "statement/fields.h"
#include "visit/points_check.h"

namespace meisaisho {

class VisitDocument;

// A cost outside the insurance on the receipt, by its name and amount in yen.
struct ExtraCost {
  QString Name;
  std::int64_t Yen = 0;
};

// The texts of one rendering, in Unicode: the visit's fields, and the memos' lines by the
// statement column they come from; the receipt's points by part of the fee schedule and its costs
// outside the insurance; and whether the statement was issued before and carries the reissue mark,
// with this issue's number among the visit's issues and its day.
struct ReportContent {
  static constexpr int kColumnCount = 4;
  std::array<QString, kFieldCount> Fields;
  std::array<QStringList, kColumnCount> Columns;
  std::array<std::int64_t, kFeePartCount> PartPoints{};
  std::vector<ExtraCost> ExtraCosts;
  bool Reissue = false;
  int Issue = 1;
  QDate IssueDate;
};

// The data request, on the document as it stands now: the fields, and the statement rows from the
// first up to the first row with an empty item name, with an empty line before every later row
// that carries a section label.
// The receipt's parts are the points check's (CheckPoints), the extra cost the vaccination fee the
// remarks name (ReadVaccinationFee; none when they name no fee that is a number).
ReportContent CollectReportContent(const VisitDocument& document);

// Which page of how many a label stands on, for the page number.
struct PagePlace {
  int Number = 1;
  int Count = 1;
};

// A label's text as its source gives it: fixed, a field after its prefix, the page's number, the
// reissue mark with the issue's day and number ("再発行 2026/12/17 (2回目)", nothing on a first
// issue), a part's name or points ("73 点"), a cost outside the insurance (nothing without one).
QString LabelText(const ReportContent& content, const ReportItem& label, PagePlace page = {});
// A memo's lines: its statement column.
const QStringList& MemoLines(const ReportContent& content, const ReportItem& memo);

}  // namespace meisaisho
