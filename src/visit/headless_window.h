#pragma once

#include <array>
#include <string>
#include <vector>

#include "visit/window_seam.h"

namespace meisaisho {

// The statement window kept in memory: what the load shows, for the dump and for tests. Fields
// start with their window names as text, as the real window's do ("Edit1" and so on; Edit7 and
// ComboBox1 empty); the grid starts with 40 empty rows and grows to hold every row written.
class HeadlessWindow : public WindowSeam {
 public:
  static constexpr int kInitialRowCount = 40;
  static constexpr int kDefaultColumnWidth = 60;

  explicit HeadlessWindow(std::string firstArgument = {});

  void SetFieldText(Field field, const std::string& text) override;
  std::string FieldText(Field field) const override;

  void SetCell(int column, int row, const std::string& text) override;
  std::string Cell(int column, int row) const override;
  void SetColumnWidth(int column, int pixels) override;
  int ColumnWidth(int column) const override;

  void AddPrinterEntry(const std::string& entry) override;
  void CheckPrinterEntry(int position) override;
  int PrinterEntryCount() const override { return static_cast<int>(printers_.size()); }
  std::string PrinterEntry(int position) const override;
  int FirstCheckedPrinterEntry() const override;

  void ShowMessage(const std::string& text) override;
  void ShowUntitledMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;

  std::string FirstArgument() const override { return firstArgument_; }
  // Without a screen there is no preview: the request is counted, nothing is shown.
  void PreviewStatement() override { ++previewRequests_; }
  int PreviewRequests() const { return previewRequests_; }
  // The messages shown stay; so does the count of print requests.
  void ClearLoadedState() override;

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
  std::string firstArgument_;
  int previewRequests_ = 0;
};

// The field's window name: "Edit1" to "Edit13", "ComboBox1".
const char* FieldName(Field field);

}  // namespace meisaisho
