/*
 * Keeps one visit's current fields, rows and printer ticks beside a copy of what the load gave.
 * Writers change the current values, FinishLoad copies them into the loaded ones, and HasEdits
 * compares the two sides. The printer setters that take a whole list or choice renew the loaded
 * ticks themselves, so a later tick by the user counts as an edit. Issuable combines the load's
 * outcome with the rows and the total points.
 */
#include "visit/visit_document.h"

#include <algorithm>
#include <stdexcept>

#include "statement/field_units.h"
#include "statement/statement_end.h"
#include "text/load_error.h"

namespace meisaisho {

// The loaded copies start equal to the cleared values, so a new document has no edits.
VisitDocument::VisitDocument() {
  ClearLoadedState();
  loadedFields_ = fields_;
  loadedRows_ = rows_;
}

// The loaded copies are not touched here; they catch up at FinishLoad, so HasEdits should be asked
// after that.
void VisitDocument::ClearLoadedState() {
  // A field the load never reaches stays empty: no placeholder may pass for the visit's data on
  // the screen, in the dump or on a patient's paper.
  for (std::string& field : fields_)
    field.clear();
  fieldNumbers_.fill(std::nullopt);
  rows_.assign(kInitialRowCount, Row{});
  statementGridSetUp_ = false;
  visit_ = VisitState{};
  loadComplete_ = false;
  cutFiles_.clear();
}

// The copies are taken for an incomplete load too, so edits can still be told apart; the flag only
// keeps Issuable false.
void VisitDocument::FinishLoad(bool complete) {
  loadComplete_ = complete;
  loadedFields_ = fields_;
  loadedRows_ = rows_;
  loadedChecked_ = checked_;
}

bool VisitDocument::EmptyWithPoints() const {
  if (StatementEnd() > 0) return false;
  // A total that yields no number does not count as points, so an empty statement then does not
  // block issuing on this ground.
  const std::optional<std::int64_t> points = LeadingDigits(FieldText(Field::TotalPoints), 18);
  return points && *points > 0;
}

bool VisitDocument::Issuable() const {
  return loadComplete_ && cutFiles_.empty() && visit_.ChangedSinceRead.empty() &&
         !EmptyWithPoints();
}

bool VisitDocument::HasEdits() const {
  if (fields_ != loadedFields_ || checked_ != loadedChecked_) return true;
  // Goes by the longer grid, and a row missing on one side reads as empty. Growing from 39 to 41
  // rows is therefore no edit while the two new rows are blank.
  const std::size_t rows = std::max(rows_.size(), loadedRows_.size());
  for (std::size_t row = 0; row < rows; ++row) {
    for (int column = 0; column < kColumnCount; ++column) {
      const int at = static_cast<int>(row);
      if (Cell(column, at) != LoadedCell(column, at)) return true;
    }
  }
  return false;
}

void VisitDocument::SetFieldText(Field field, const std::string& text) {
  const auto at = static_cast<std::size_t>(field);
  fields_[at] = text;
  const std::optional<Unit> unit = FieldUnit(field);
  // Text and number are set together, so FieldNumber cannot lag behind the text; a field without a
  // unit gets no number.
  fieldNumbers_[at] = unit ? ParseShown(*unit, text) : std::nullopt;
}

const std::string& VisitDocument::FieldText(Field field) const {
  return fields_[static_cast<std::size_t>(field)];
}

const std::string& VisitDocument::LoadedFieldText(Field field) const {
  return loadedFields_[static_cast<std::size_t>(field)];
}

std::optional<std::int64_t> VisitDocument::FieldNumber(Field field) const {
  return fieldNumbers_[static_cast<std::size_t>(field)];
}

UnitValue VisitDocument::FieldValue(Field field) const {
  const std::optional<Unit> unit = FieldUnit(field);
  if (!unit) {
    throw std::invalid_argument("field " + std::to_string(static_cast<int>(field)) +
                                " holds no number");
  }
  return UnitValue{*unit, FieldNumber(field), FieldText(field)};
}

void VisitDocument::SetCell(int column, int row, const std::string& text) {
  // Negative values must be refused before the casts below, which would turn them into huge
  // indexes.
  if (column < 0 || column >= kColumnCount || row < 0) {
    throw std::out_of_range("cell (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") is outside the grid");
  }
  // Writing row 41 of a 39-row grid makes 42 rows, with rows 39 and 40 left blank.
  if (row >= RowCount()) rows_.resize(static_cast<std::size_t>(row) + 1);
  rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
}

namespace {

// Shared by the current and the loaded rows so both follow the same bounds. It returns a copy,
// which stays valid when SetCell resizes the rows.
std::string CellOf(const std::vector<std::array<std::string, VisitDocument::kColumnCount>>& rows,
                   int column, int row) {
  if (column < 0 || column >= VisitDocument::kColumnCount || row < 0 ||
      row >= static_cast<int>(rows.size()))
    return {};
  return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace

std::string VisitDocument::Cell(int column, int row) const {
  return CellOf(rows_, column, row);
}

std::string VisitDocument::LoadedCell(int column, int row) const {
  return CellOf(loadedRows_, column, row);
}

int VisitDocument::UsedRowCount() const {
  // Counts down with row one above the index it looks at, so text last found at index 4 returns 5.
  for (int row = RowCount(); row > 0; --row) {
    for (const std::string& cell : rows_[static_cast<std::size_t>(row - 1)]) {
      if (!cell.empty()) return row;
    }
  }
  return 0;
}

int VisitDocument::StatementEnd() const {
  // The namespace must be spelled out, because the member of the same name hides the free function
  // here.
  return meisaisho::StatementEnd(RowCount(), [this](int row) { return Cell(kNameColumn, row); });
}

void VisitDocument::SetPrinters(std::vector<std::string> names, std::string defaultName) {
  // The ticks are sized before names is moved from, since its size cannot be relied on afterwards.
  checked_.assign(names.size(), false);
  loadedChecked_ = checked_;
  printers_ = std::move(names);
  defaultPrinterName_ = std::move(defaultName);
  chosenPrinter_ = defaultPrinterName_;
  selectedPrinterIndex_ = -1;
}

void VisitDocument::SetPrinterChoice(std::string printer, int position, std::vector<bool> ticked) {
  // Keeps one tick per listed printer whatever length the caller passed: missing ticks are added
  // as false and extra ones dropped.
  ticked.resize(printers_.size(), false);
  checked_ = std::move(ticked);
  loadedChecked_ = checked_;
  chosenPrinter_ = std::move(printer);
  selectedPrinterIndex_ = position;
}

void VisitDocument::AddPrinterEntry(const std::string& name) {
  // Both lists must grow together, because a position in one is used as an index into the other.
  printers_.push_back(name);
  checked_.push_back(false);
}

// Unlike SetPrinterTicked, this leaves the other ticks and the chosen printer as they are.
void VisitDocument::CheckPrinterEntry(int position) {
  if (position < 0 || position >= PrinterEntryCount()) {
    throw LoadError("プリンタ一覧に " + std::to_string(position) + " 番のプリンタがありません");
  }
  checked_[static_cast<std::size_t>(position)] = true;
}

void VisitDocument::SetPrinterTicked(int position, bool ticked) {
  if (position < 0 || position >= PrinterEntryCount()) return;
  const auto at = static_cast<std::size_t>(position);
  if (ticked) {
    // Clearing every tick first leaves exactly one set, matching the single printer chosen below.
    checked_.assign(checked_.size(), false);
    checked_[at] = true;
    chosenPrinter_ = printers_[at];
    // Only removing a tick that is set resets the choice: with printer 2 ticked, unticking printer
    // 0 leaves 2 chosen.
    selectedPrinterIndex_ = position;
  } else if (checked_[at]) {
    checked_[at] = false;
    chosenPrinter_ = defaultPrinterName_;
    selectedPrinterIndex_ = -1;
  }
}

std::string VisitDocument::PrinterEntry(int position) const {
  if (position < 0 || position >= PrinterEntryCount()) return {};
  return printers_[static_cast<std::size_t>(position)];
}

int VisitDocument::FirstCheckedPrinterEntry() const {
  for (std::size_t i = 0; i < checked_.size(); ++i) {
    if (checked_[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace meisaisho
