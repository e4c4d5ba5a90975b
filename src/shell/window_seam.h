#pragma once

#include <string>

#include "decoder/statement_sink.h"
#include "inputs/field_sink.h"

namespace meisaisho {

// What the load sequence needs of the statement window, and nothing more: field texts, grid
// cells and column widths, the printer list, and message boxes. The Qt window and the in-memory
// window both offer it, so the load runs the same code with or without a screen. All texts are
// Shift-JIS.
class WindowSeam : public FieldSink, public StatementSink {
 public:
  static constexpr int kColumnCount = 4;

  virtual std::string FieldText(Field field) const = 0;

  virtual std::string Cell(int column, int row) const = 0;
  virtual void SetColumnWidth(int column, int pixels) = 0;
  virtual int ColumnWidth(int column) const = 0;

  virtual void AddPrinterEntry(const std::string& entry) = 0;
  virtual void CheckPrinterEntry(int position) = 0;

  // A message box with one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The error box for an error that ended a step.
  virtual void ShowError(const std::string& text) = 0;
};

}  // namespace meisaisho
