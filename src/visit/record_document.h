#pragma once

#include <memory>

namespace meisaisho {

struct IssuedRecord;
class VisitDocument;

// A document holding the statement as its record says it was printed: the record's fields, and
// its rows from row 1 down to the first without an item name, as a load that ran to its end leaves
// them. What a reprint shows and issues.
std::unique_ptr<VisitDocument> RecordDocument(const IssuedRecord& record);

}  // namespace meisaisho
