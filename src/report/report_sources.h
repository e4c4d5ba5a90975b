#pragma once

#include "report/report_content.h"

namespace meisaisho {

class HeadlessWindow;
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

// The in-memory window of the headless commands, its Shift-JIS texts converted for the page.
class HeadlessReportSource : public ReportSource {
 public:
  explicit HeadlessReportSource(const HeadlessWindow& window) : window_(window) {}
  QString FieldString(Field field) const override;
  QString CellString(int column, int row) const override;
  int GridRowCount() const override;

 private:
  const HeadlessWindow& window_;
};

}  // namespace meisaisho
