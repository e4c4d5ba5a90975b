#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "decoder/section_lists.h"
#include "decoder/statement_sink.h"
#include "readers/clinic_settings.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"
#include "readers/patient_summary.h"
#include "statement/units.h"
#include "storage/file_bytes.h"
#include "visit/field_sink.h"

namespace meisaisho {

// One of the host's files the visit was read from, as it stood when it was read.
struct ReadFileStamp {
  std::string Name;  // "meisai.txt"
  std::filesystem::path Path;
  FileStamp Stamp;
  bool operator==(const ReadFileStamp&) const = default;
};

// What the visit keeps of the clinic's files besides what the fields show: the printer choice and
// the status line read it after the load.
struct VisitState {
  std::optional<ClinicSettings> Settings;  // none when "dorvex.ini" could not be read
  // Why the clinic's data may not be what was saved (a settings file cut short, in UTF-8, or with
  // bytes Shift-JIS lacks); empty when the file read whole or there was none.
  std::string SettingsNotice;
  // Why the program's own settings name no usable archive; empty when they do or there are none.
  std::string ArchiveNotice;
  // Why the units of the host's configuration may not be what the host meant: "qor.ini" not in
  // Shift-JIS. Empty when it was.
  std::string HostConfigNotice;
  // The host's files the statement was read from, as they stood then: a statement issued after one
  // of them changed may be another visit's (HostFilesChanged in visit/completeness.h).
  std::vector<ReadFileStamp> ReadFrom;
  // Those of them last found changed since; empty until a check finds one.
  std::vector<std::string> ChangedSinceRead;
};

// One visit as the load leaves it and the user edits it: the fields, the statement's rows, counted
// from 0, whether the load set the grid up, the printer list with its ticks and the printer a print
// goes to, the messages the load and the printers raised and whether the load ran to its end. Every
// view reads it: the window, the dump, the printed statement. Each field and cell keeps the value
// the load gave it beside its current value. Texts are UTF-8: the host's Shift-JIS is converted
// where it leaves the readers and the decoder, so a character the staff type that Shift-JIS lacks
// is kept and printed as typed; printer names are UTF-8 as the print server gives them.
class VisitDocument : public FieldSink, public StatementSink {
 public:
  static constexpr int kColumnCount = meisaisho::kColumnCount;
  // The rows a fresh grid offers to type into.
  static constexpr int kInitialRowCount = 39;

  VisitDocument();

  // A field with a unit (FieldUnit) reads its number from the text here, once.
  void SetFieldText(Field field, const std::string& text) override;
  const std::string& FieldText(Field field) const;
  const std::string& LoadedFieldText(Field field) const;
  // The number a field with a unit shows, as FormatShown writes it; nothing when the text is no
  // such number or the field has no unit.
  std::optional<std::int64_t> FieldNumber(Field field) const;
  // The field's number and its text, for the readers of statement/units.h. The field must have a
  // unit: another throws std::invalid_argument.
  UnitValue FieldValue(Field field) const;

  // Cells outside the rows read as empty; writing below the last row adds rows, and a negative
  // row or a column outside the statement's is refused.
  void SetCell(int column, int row, const std::string& text) override;
  std::string Cell(int column, int row) const;
  std::string LoadedCell(int column, int row) const;
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // The rows from row 0 down to the last that holds any text; none when no cell holds text. The
  // dump shows these, all the decoder wrote, a section title without items included.
  int UsedRowCount() const;
  // The row after the statement's last: see StatementEnd in statement/statement_end.h.
  int StatementEnd() const;
  // Whether the load got as far as setting the statement grid up: it read the patient summary, so
  // the views show the header and the wide item names (GridColumnWidth in window/grid_layout.h).
  void MarkStatementGridSetUp() { statementGridSetUp_ = true; }
  bool StatementGridSetUp() const { return statementGridSetUp_; }

  // The printer list, none ticked, and the system's default printer, which a print goes to until a
  // printer is chosen; empty when the system has none.
  void SetPrinters(std::vector<std::string> names, std::string defaultName);
  // The printer a print goes to, and its position in the list, -1 for the system's default
  // printer; ticked as the choice gave the ticks. Edits of the ticks start from these.
  void SetPrinterChoice(std::string printer, int position, std::vector<bool> ticked);
  void AddPrinterEntry(const std::string& name);
  void CheckPrinterEntry(int position);
  // The user's tick: a print goes to one printer, so ticking one clears the others and makes it
  // the printer this print goes to; taking the tick away leaves the system's default printer. A
  // position outside the list changes nothing.
  void SetPrinterTicked(int position, bool ticked);
  int PrinterEntryCount() const { return static_cast<int>(printers_.size()); }
  std::string PrinterEntry(int position) const;
  // The lowest ticked position, or -1 when no entry is ticked.
  int FirstCheckedPrinterEntry() const;
  const std::vector<std::string>& Printers() const { return printers_; }
  const std::vector<bool>& Checked() const { return checked_; }

  void AddMessage(const std::string& text) { messages_.push_back(text); }
  // Every message the load showed, in order.
  const std::vector<std::string>& Messages() const { return messages_; }
  void ClearMessages() { messages_.clear(); }

  VisitState& Visit() { return visit_; }
  const VisitState& Visit() const { return visit_; }
  // The printer a print goes to, as the choice or since then the user's tick made it: its name,
  // empty when there is none (a print then writes a PDF file), and its position in the list, -1
  // when it is the system's default printer.
  const std::string& ChosenPrinter() const { return chosenPrinter_; }
  int SelectedPrinterIndex() const { return selectedPrinterIndex_; }
  const std::string& DefaultPrinterName() const { return defaultPrinterName_; }

  // Back to how the document stood before the load, for a load that starts again: every field
  // empty, kInitialRowCount empty rows, the grid not set up, no cut files. The printers and the
  // messages stay.
  void ClearLoadedState();
  // The end of the load: its values become the ones the load gave.
  void FinishLoad(bool complete);
  bool LoadComplete() const { return loadComplete_; }
  // The host files that were read but do not end with a line end: cut short, or still being
  // written. Their statement is shown, but is not whole and must not be issued.
  void SetCutFiles(std::vector<std::string> names) { cutFiles_ = std::move(names); }
  const std::vector<std::string>& CutFiles() const { return cutFiles_; }
  // Whether the statement may be printed or written as a PDF: the load ran to its end and read
  // every host file whole, none of them was found changed since, and the statement has rows
  // unless the visit has no points (EmptyWithPoints).
  bool Issuable() const;
  // Whether the statement has no row while 合計点数 is above 0: no such statement is the visit's.
  bool EmptyWithPoints() const;
  // Whether any field or cell holds a text other than the one the load gave it, or a printer's
  // tick is not the one the load gave it.
  bool HasEdits() const;

 private:
  using Row = std::array<std::string, kColumnCount>;

  std::array<std::string, kFieldCount> fields_;
  std::array<std::string, kFieldCount> loadedFields_;
  std::array<std::optional<std::int64_t>, kFieldCount> fieldNumbers_;
  std::vector<Row> rows_;
  std::vector<Row> loadedRows_;
  std::vector<std::string> printers_;
  std::vector<bool> checked_;
  std::vector<bool> loadedChecked_;
  std::string defaultPrinterName_;
  std::string chosenPrinter_;
  int selectedPrinterIndex_ = -1;
  std::vector<std::string> messages_;
  VisitState visit_;
  bool statementGridSetUp_ = false;
  bool loadComplete_ = false;
  std::vector<std::string> cutFiles_;
};

}  // namespace meisaisho
