#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "statement/fields.h"
#include "report/report_layout.h"

namespace meisaisho {

class VisitDocument;

// The texts of one rendering, in Unicode: the visit's fields, and the memos' lines by the
// statement column they come from; and whether the statement was issued before and carries the
// reissue mark.
struct ReportContent {
  static constexpr int kColumnCount = 4;
  std::array<QString, kFieldCount> Fields;
  std::array<QStringList, kColumnCount> Columns;
  bool Reissue = false;
};

// The data request, on the document as it stands now: the fields, and the statement rows from the
// first (kFirstStatementRow) up to the first row with an empty item name, with an empty line
// before every later row that carries a section label.
ReportContent CollectReportContent(const VisitDocument& document);

// Which page of how many a label stands on, for the page number.
struct PagePlace {
  int Number = 1;
  int Count = 1;
};

// A label's text as its source gives it: fixed, a field after its prefix, or the page's number.
QString LabelText(const ReportContent& content, const ReportItem& label, PagePlace page = {});
// A memo's lines: its statement column.
const QStringList& MemoLines(const ReportContent& content, const ReportItem& memo);

}  // namespace meisaisho
