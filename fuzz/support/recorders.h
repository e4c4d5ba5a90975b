#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "decoder/statement_sink.h"
#include "decoder/statement_writer.h"
#include "visit/field_sink.h"
#include "support/fuzz_check.h"
#include "text/sjis_text.h"

namespace meisaisho::fuzzing {

// Keeps every field text a reader sets, in order; each must be valid UTF-8, whatever the bytes
// read.
class RecordedFields : public FieldSink {
 public:
  void SetFieldText(Field field, const std::string& text) override {
    FUZZ_CHECK(static_cast<int>(field) >= 0 && static_cast<int>(field) < kFieldCount);
    FUZZ_CHECK(IsValidUtf8(text));
    sets.emplace_back(field, text);
    last[field] = text;
  }
  bool Has(Field field) const { return last.count(field) != 0; }
  const std::string& Text(Field field) const { return last.at(field); }

  std::vector<std::pair<Field, std::string>> sets;
  std::map<Field, std::string> last;
};

// The statement grid as the decoder writes it, checking every write: one of the four columns, a
// row from 0 on and never past the writer's current row, the first row it has not yet written;
// the text valid UTF-8.
class CheckedGrid : public StatementSink {
 public:
  void SetCell(int column, int row, const std::string& text) override {
    FUZZ_CHECK(column >= 0 && column < 4);
    FUZZ_CHECK(row >= 0);
    FUZZ_CHECK(writer == nullptr || row <= writer->CurrentRow());
    FUZZ_CHECK(IsValidUtf8(text));
    cells[{column, row}] = text;
  }

  const StatementWriter* writer = nullptr;
  std::map<std::pair<int, int>, std::string> cells;
};

}  // namespace meisaisho::fuzzing
