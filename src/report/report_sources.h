#pragma once

#include "report/report_content.h"

namespace meisaisho {

class VisitDocument;
class TForm1;

// The statement window as the report reads it.
class WindowReportSource : public ReportSource {
 public:
  explicit WindowReportSource(const TForm1& window) : window_(window) {}
  QString FieldString(Field field) const override;
  QString CellString(int column, int row) const override;
  int GridRowCount() const override;

 private:
  const TForm1& window_;
};

// The visit's document, its Shift-JIS texts converted for the page.
class HeadlessReportSource : public ReportSource {
 public:
  explicit HeadlessReportSource(const VisitDocument& document) : window_(document) {}
  QString FieldString(Field field) const override;
  QString CellString(int column, int row) const override;
  int GridRowCount() const override;

 private:
  const VisitDocument& window_;
};

}  // namespace meisaisho
