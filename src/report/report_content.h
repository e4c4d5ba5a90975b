#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <string>

#include "readers/field_sink.h"

namespace meisaisho {

// What the report reads from the statement window at each rendering: field texts and grid cells,
// addressed as in the window (grid row 0 is the header).
class ReportSource {
 public:
  virtual ~ReportSource() = default;
  virtual QString FieldString(Field field) const = 0;
  virtual QString CellString(int column, int row) const = 0;
  virtual int GridRowCount() const = 0;
};

// The texts of one rendering: each label filled by the data request under its item name, and
// the four memos' lines.
struct ReportContent {
  std::map<std::string, QString> Captions;
  QStringList Sections;  // QRM4, grid column 0
  QStringList Names;     // QRMemo1, grid column 1
  QStringList Points;    // QRMemo2, grid column 2
  QStringList Counts;    // QRMemo3, grid column 3
};

// The data request: the title labels, the statement rows from startRow up to the first row with
// an empty item name, with an empty line before every later row that carries a section label,
// and the receipt labels ("Tel:" and "Fax:" joined directly to their fields).
ReportContent QuickRep1NeedData(const ReportSource& source, int startRow);

}  // namespace meisaisho
