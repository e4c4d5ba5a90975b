/*
 * Lets the report read field texts, grid cells and the row count from either the open statement
 * window or a visit document alone; both sources hold just a reference, which must outlive them.
 */
#include "report/report_sources.h"

#include "platform/qt_text.h"
#include "visit/visit_document.h"
#include "window/main_window.h"
#include "window/statement_model.h"

namespace meisaisho {

QString WindowReportSource::FieldString(Field field) const {
  return window_.FieldString(field);
}

QString WindowReportSource::CellString(int column, int row) const {
  return window_.Statement()->Cell(column, row);
}

int WindowReportSource::GridRowCount() const {
  return window_.Statement()->GridRowCount();
}

QString HeadlessReportSource::FieldString(Field field) const {
  return FromShiftJis(window_.FieldText(field));
}

// Converted anew on each call, as the document hands out Shift-JIS bytes.
QString HeadlessReportSource::CellString(int column, int row) const {
  return FromShiftJis(window_.Cell(column, row));
}

int HeadlessReportSource::GridRowCount() const {
  return window_.RowCount();
}

}  // namespace meisaisho
