// The host configuration "qor.ini" read from any bytes: the reader fails only on a line longer than
// any of the file's, gives only the work folder to show, and keeps a unit table and a folder of the
// shapes the rest of the load relies on.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "readers/host_config.h"
#include "support/fuzz_check.h"
#include "support/recorders.h"
#include "text/load_error.h"
#include "text/sjis_text.h"
#include "text/text_lines.h"
#include "visit/field_presenter.h"

using namespace meisaisho;
using namespace meisaisho::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  HostConfig host;
  try {
    host = ReadHostConfig(Cp932View(bytes));
  } catch (const LoadError&) {
    std::size_t longest = 0, start = 0;
    for (std::size_t end = bytes.find('\n'); start < bytes.size();
         start = end + 1, end = bytes.find('\n', start)) {
      longest = std::max(longest, (end == std::string_view::npos ? bytes.size() : end) - start);
      if (end == std::string_view::npos) break;
    }
    FUZZ_CHECK(longest > (64u << 10));
    return 0;
  }
  RecordedFields fields;
  ShowHostConfig(host, fields);

  // There is a work folder when a "wpath=" line names one, and it is shown, the only field the
  // file shows.
  std::size_t folderLines = 0;
  TextLines lines(bytes);
  while (const std::optional<std::string> line = lines.Next()) {
    if (line->find("wpath=") != std::string::npos) ++folderLines;
  }
  FUZZ_CHECK(host.WorkFolder.has_value() == (folderLines > 0));
  FUZZ_CHECK(fields.sets.size() == (host.WorkFolder ? 1u : 0u));
  for (const auto& [field, text] : fields.sets)
    FUZZ_CHECK(field == Field::WorkFolder);
  if (host.WorkFolder) {
    FUZZ_CHECK(fields.Text(Field::WorkFolder) == *host.WorkFolder);
    FUZZ_CHECK(host.WorkFolder->find(',') == std::string::npos);
    FUZZ_CHECK(!HasLineEnd(*host.WorkFolder));
  }

  // The unit table: at most its capacity, codes without the ',' that separates them, names
  // without their separator and without line ends.
  FUZZ_CHECK(host.Units.Count >= 0 && host.Units.Count <= UnitTable::kCapacity);
  for (int k = 0; k < host.Units.Count; ++k) {
    FUZZ_CHECK(host.Units.Codes[static_cast<std::size_t>(k)] != ',');
  }
  for (const Cp932Bytes& name : host.Units.Names) {
    FUZZ_CHECK(name.Bytes().find(',') == std::string_view::npos);
    FUZZ_CHECK(!HasLineEnd(name.Bytes()));
  }
  return 0;
}
