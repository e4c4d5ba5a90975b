#include "visit/record_document.h"

#include "visit/issued_record.h"
#include "visit/visit_document.h"

namespace meisaisho {

std::unique_ptr<VisitDocument> RecordDocument(const IssuedRecord& record) {
  auto document = std::make_unique<VisitDocument>();
  for (int i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    document->SetFieldText(field, record.FieldText(field));
  }
  // The page ended at the first row without an item name when it was printed; a row below it is
  // no part of the statement, not even as the next row's section label.
  int row = 0;
  for (const IssuedRecord::Row& cells : record.Rows) {
    if (cells[kNameColumn].empty()) break;
    for (int column = 0; column < kColumnCount; ++column)
      document->SetCell(column, row, cells[static_cast<std::size_t>(column)]);
    ++row;
  }
  document->FinishLoad(true);
  return document;
}

}  // namespace meisaisho
