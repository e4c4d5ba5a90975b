// The detail record "meistemp" from any bytes, as the load decodes it: read, its code line scanned
// and its sections rendered into the statement. Only a LoadError may end it; every cell written
// lies in the statement's four columns, from row 0 on and never past the current row.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "decoder/code_scan.h"
#include "decoder/sections.h"
#include "decoder/statement_writer.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"
#include "support/fuzz_check.h"
#include "support/recorders.h"
#include "text/cp932.h"
#include "text/load_error.h"
#include "visit/field_presenter.h"

using namespace meisaisho;
using namespace meisaisho::fuzzing;

namespace {

// The unit table of the example visit's "qor.ini".
const UnitTable& Units() {
  static const UnitTable units = [] {
    return ReadHostConfig(ToCp932Lossy("unit=TCKHGM;錠,カプセル,個,包,g,枚\r\n")).Units;
  }();
  return units;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const ReadResult<DetailRecord> read = ReadDetailRecord(Cp932View(bytes));
  RecordedFields fields;  // checks that the ratio shown is UTF-8
  ShowDetailRecord(read.Value, fields);
  if (read.Failure) {
    FUZZ_CHECK(!read.Failure->Text.empty());
    return 0;
  }
  const DetailRecord& record = read.Value;
  CheckedGrid grid;
  try {
    // The copay ratio is shown once line 15 is read, which a record that reads has.
    FUZZ_CHECK(fields.Has(Field::CopayRatio) && EndsWith(fields.Text(Field::CopayRatio), "割"));
    // A block holds its marker line and every line up to its terminator, however many: never
    // more lines than the file has.
    const auto fileLines =
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    FUZZ_CHECK(record.ItemTextList.size() + record.ItemIndexList.size() <= fileLines);
    for (const Cp932Bytes& line : record.ItemTextList)
      FUZZ_CHECK(!HasLineEnd(line.Bytes()));
    for (const Cp932Bytes& line : record.ItemIndexList)
      FUZZ_CHECK(!HasLineEnd(line.Bytes()));
    FUZZ_CHECK(record.CodeLine.has_value() == (record.CodeLineNumber > 0));
    if (!record.CodeLine) return 0;

    StatementWriter writer(grid);
    grid.writer = &writer;
    SectionLists lists = ScanCodeLine(*record.CodeLine, record.BasicFeesSuppressed, writer);
    // No sub-code writes more than two rows.
    FUZZ_CHECK(writer.CurrentRow() <= 2 * static_cast<int>(record.CodeLine->Size()));
    if (record.BasicFeesSuppressed) FUZZ_CHECK(grid.cells.empty());
    for (const FragmentList& list : lists.Lists) {
      for (const std::string_view entry : list)
        FUZZ_CHECK(!entry.empty());
    }
    RenderSections(ItemSource{record, Units()}, lists, writer);
  } catch (const LoadError& error) {
    FUZZ_CHECK(std::strlen(error.what()) > 0);
  }
  return 0;
}
