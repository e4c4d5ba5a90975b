/*
 * Holds a statement window's fields, grid, printer list and messages in memory, so a load can run
 * without a screen and its result be read back. The constructor and ClearLoadedState set up the
 * same starting state. Reading a cell or printer entry out of range gives an empty text, while a
 * bad column, a negative row or a tick out of range throws.
 */
#include "visit/headless_window.h"

#include <stdexcept>

#include "text/load_error.h"

namespace meisaisho {

const char* FieldName(Field field) {
  // Indexed by the enumerator's value, so the names must keep the order of Field.
  static constexpr std::array<const char*, kFieldCount> kNames = {
      "Edit1", "Edit2", "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
      "Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13", "ComboBox1",
  };
  return kNames[static_cast<std::size_t>(field)];
}

HeadlessWindow::HeadlessWindow(std::string firstArgument)
    : firstArgument_(std::move(firstArgument)) {
  // columnWidths_ has no initializer, so its values are indeterminate until this call fills them.
  ClearLoadedState();
}

void HeadlessWindow::ClearLoadedState() {
  for (int i = 0; i < kFieldCount; ++i)
    fields_[i] = FieldName(static_cast<Field>(i));
  // Must follow the loop, which has just given these two their names as well.
  fields_[static_cast<std::size_t>(Field::Edit7)].clear();
  fields_[static_cast<std::size_t>(Field::ComboBox1)].clear();
  // Also drops rows added by SetCell: a grid grown to 100 rows is back to 40.
  rows_.assign(kInitialRowCount, Row{});
  columnWidths_.fill(kDefaultColumnWidth);
  printers_.clear();
  checked_.clear();
}

void HeadlessWindow::SetFieldText(Field field, const std::string& text) {
  fields_[static_cast<std::size_t>(field)] = text;
}

std::string HeadlessWindow::FieldText(Field field) const {
  return fields_[static_cast<std::size_t>(field)];
}

void HeadlessWindow::SetCell(int column, int row, const std::string& text) {
  if (column < 0 || column >= kColumnCount || row < 0) {
    throw std::out_of_range("cell (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") is outside the grid");
  }
  // Writing row 45 of a 40-row grid makes it 46 rows, with 40 to 44 empty.
  if (row >= RowCount()) rows_.resize(static_cast<std::size_t>(row) + 1);
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

std::string HeadlessWindow::Cell(int column, int row) const {
  if (column < 0 || column >= kColumnCount || row < 0 || row >= RowCount()) return {};
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void HeadlessWindow::SetColumnWidth(int column, int pixels) {
  // A negative column becomes a huge index in the cast, so at() throws for it too.
  columnWidths_.at(static_cast<std::size_t>(column)) = pixels;
}

int HeadlessWindow::ColumnWidth(int column) const {
  return columnWidths_.at(static_cast<std::size_t>(column));
}

void HeadlessWindow::AddPrinterEntry(const std::string& entry) {
  printers_.push_back(entry);
  // Grows together with printers_, so one position serves both lists.
  checked_.push_back(false);
}

void HeadlessWindow::CheckPrinterEntry(int position) {
  if (position < 0 || position >= static_cast<int>(checked_.size())) {
    throw LoadError("プリンタ一覧に " + std::to_string(position) + " 番のプリンタがありません");
  }
  // Other ticks stay, so several entries can be ticked at once; FirstCheckedPrinterEntry then
  // reports the lowest.
  checked_[static_cast<std::size_t>(position)] = true;
}

std::string HeadlessWindow::PrinterEntry(int position) const {
  if (position < 0 || position >= PrinterEntryCount()) return {};
  return printers_[static_cast<std::size_t>(position)];
}

int HeadlessWindow::FirstCheckedPrinterEntry() const {
  for (std::size_t i = 0; i < checked_.size(); ++i) {
    if (checked_[i]) return static_cast<int>(i);
  }
  return -1;
}

void HeadlessWindow::ShowMessage(const std::string& text) {
  messages_.push_back(text);
}

void HeadlessWindow::ShowUntitledMessage(const std::string& text) {
  messages_.push_back(text);
}

void HeadlessWindow::ShowError(const std::string& text) {
  messages_.push_back(text);
}

// Searches from the bottom and returns a count, not an index: text in row 4 alone gives 5.
int HeadlessWindow::UsedRowCount() const {
  for (int row = RowCount(); row > 0; --row) {
    for (const std::string& cell : rows_[static_cast<std::size_t>(row - 1)]) {
      if (!cell.empty()) return row;
    }
  }
  return 0;
}

}  // namespace meisaisho
