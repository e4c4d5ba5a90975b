#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/window_seam.h"

namespace meisaisho {

// The statement window kept in memory: what the load shows, for the dump and for tests. Fields
// start with their window names as text, as the real window's do ("Edit1" and so on; Edit7 and
// ComboBox1 empty); the grid starts with 40 empty rows and grows to hold every row written.
class HeadlessWindow : public WindowSeam {
 public:
  static constexpr int kInitialRowCount = 40;
  static constexpr int kDefaultColumnWidth = 60;

  HeadlessWindow();

  void SetFieldText(Field field, const std::string& text) override;
  std::string FieldText(Field field) const override;

  void SetCell(int column, int row, const std::string& text) override;
  std::string Cell(int column, int row) const override;
  void SetColumnWidth(int column, int pixels) override;
  int ColumnWidth(int column) const override;

  void AddPrinterEntry(const std::string& entry) override;
  void CheckPrinterEntry(int position) override;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;

  int RowCount() const { return static_cast<int>(rows_.size()); }
  // Rows 0 up to the last row that holds any text; none when no cell holds text.
  int UsedRowCount() const;
  const std::vector<std::string>& Printers() const { return printers_; }
  const std::vector<bool>& Checked() const { return checked_; }
  // Every message and error shown, in order.
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  using Row = std::array<std::string, kColumnCount>;

  std::array<std::string, kFieldCount> fields_;
  std::vector<Row> rows_;
  std::array<int, kColumnCount> columnWidths_;
  std::vector<std::string> printers_;
  std::vector<bool> checked_;
  std::vector<std::string> messages_;
};

// The field's window name: "Edit1" to "Edit13", "ComboBox1".
const char* FieldName(Field field);

}  // namespace meisaisho
