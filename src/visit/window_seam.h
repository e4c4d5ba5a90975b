#pragma once

#include <string>

#include "decoder/statement_sink.h"
#include "readers/field_sink.h"

namespace meisaisho {

// What the load sequence and the window's handlers need of the statement window, and nothing
// more: field texts, grid cells and column widths, the printer list, message boxes, the first
// command-line argument and the print request. The Qt window and the in-memory
// window both offer it, so the load runs the same code with or without a screen. All texts are
// Shift-JIS.
class WindowSeam : public FieldSink, public StatementSink {
 public:
  static constexpr int kColumnCount = 4;

  virtual std::string FieldText(Field field) const = 0;
  // Whether every character the user typed into the field has a Shift-JIS form.
  virtual bool FieldFitsShiftJis(Field) const { return true; }

  virtual std::string Cell(int column, int row) const = 0;
  virtual void SetColumnWidth(int column, int pixels) = 0;
  virtual int ColumnWidth(int column) const = 0;

  virtual void AddPrinterEntry(const std::string& entry) = 0;
  virtual void CheckPrinterEntry(int position) = 0;
  virtual int PrinterEntryCount() const = 0;
  virtual std::string PrinterEntry(int position) const = 0;
  // The lowest ticked position, or -1 when no entry is ticked.
  virtual int FirstCheckedPrinterEntry() const = 0;

  // A message box with one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A message box with one OK button and an empty title, for the system's own descriptions.
  virtual void ShowUntitledMessage(const std::string& text) = 0;
  // The error box for an error that ended a step.
  virtual void ShowError(const std::string& text) = 0;

  // The program's first command-line argument; empty when there is none.
  virtual std::string FirstArgument() const = 0;
  // Opens the printed statement's preview; returns when the preview has closed.
  virtual void PreviewStatement() = 0;

  // Back to how the window stood before the load, for a load that starts again: every field with
  // its first text, the grid without rows and with its first column widths, no printers. Message
  // boxes already shown are not taken back.
  virtual void ClearLoadedState() = 0;
};

}  // namespace meisaisho
