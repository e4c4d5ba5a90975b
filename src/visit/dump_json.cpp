#include "visit/dump_json.h"

#include <array>
#include <nlohmann/json.hpp>

#include "statement/columns.h"
#include "text/cp932.h"
#include "text/sjis_text.h"
#include "visit/copay_check.h"
#include "visit/points_check.h"

namespace meisaisho {
namespace {

using Json = nlohmann::json;

// The grid's shape as the dump tells it: the window's column widths in pixels and its header's
// texts, narrow and empty until the load set the grid up. The dump's own, so that what it prints
// stays put however the window is drawn.
constexpr std::array<const char*, kColumnCount> kDumpedHeaders = {"部", "項目名", "点数",
                                                                  "回数,日数"};

int DumpedColumnWidth(int column, bool gridSetUp) {
  return gridSetUp && column == kNameColumn ? 420 : 60;
}

const char* DumpedColumnHeader(int column, bool gridSetUp) {
  return gridSetUp ? kDumpedHeaders[static_cast<std::size_t>(column)] : "";
}

// Counts the bytes the dump would append, so that the dump is made in one piece of memory of its
// size: a record of millions of codes dumps to hundreds of megabytes, which a string grown step by
// step would hold twice over while it moved to a larger piece.
struct ByteCount {
  std::size_t Size = 0;
  void push_back(char) { ++Size; }
  ByteCount& operator+=(std::string_view bytes) {
    Size += bytes.size();
    return *this;
  }
};

// Appends one JSON value as nlohmann writes it, but with every control character other than the
// line ends and the tab as "\u00XX", so that all of them look alike in the dump: nlohmann writes
// backspace and form feed as "\b" and "\f", and DEL as it is.
template <typename Out>
void AppendValue(Out& out, const Json& value) {
  const std::string json = value.dump();
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (c == '\\') {
      const char escaped = json[++i];  // an escape's backslash is never the text's last byte
      if (escaped == 'b') {
        out += "\\u0008";
      } else if (escaped == 'f') {
        out += "\\u000c";
      } else {
        out.push_back(c);
        out.push_back(escaped);
      }
    } else if (c == '\x7F') {
      out += "\\u007f";
    } else {
      out.push_back(c);
    }
  }
}

// Appends a JSON string holding the text; a byte that is no UTF-8 (a folder's name in a message)
// becomes U+FFFD, so the dump is always valid JSON.
template <typename Out>
void AppendString(Out& out, std::string_view text) {
  AppendValue(out, Json(ValidUtf8(text)));
}

template <typename Out, typename Range, typename AppendItem>
void AppendArray(Out& out, const Range& items, AppendItem appendItem) {
  out.push_back('[');
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ", ";
    first = false;
    appendItem(item);
  }
  out.push_back(']');
}

template <typename Out>
void AppendDump(Out& out, const VisitDocument& document,
                const std::optional<SectionLists>& sections) {
  out += "{\n  \"fields\": {";
  for (int i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    out += i == 0 ? "" : ", ";
    out += "\"";
    out += FieldJsonKey(field);
    out += "\": ";
    AppendString(out, document.FieldText(field));
  }

  // The statement's points added up, beside the total points among the fields.
  const PointsCheck points = CheckPoints(document);
  out += "},\n  \"pointsSum\": ";
  AppendValue(out, points.Sum ? Json(*points.Sum) : Json(nullptr));
  const CopayCheck copay = CheckCopay(document);
  out += ",\n  \"copayExpected\": ";
  AppendValue(out, copay.Expected ? Json(*copay.Expected) : Json(nullptr));
  // The grid as the window shows it: its column widths, then its header as the first row once
  // the load set the grid up (or a row holds text), and the rows down to the last that holds any
  // text.
  const bool setUp = document.StatementGridSetUp();
  out += ",\n  \"colWidths\": [";
  for (int column = 0; column < VisitDocument::kColumnCount; ++column) {
    if (column > 0) out += ", ";
    AppendValue(out, Json(DumpedColumnWidth(column, setUp)));
  }

  out += "],\n  \"grid\": [";
  const auto appendGridRow = [&out](bool first, const auto& textOf) {
    out += first ? "\n    [" : ",\n    [";
    for (int column = 0; column < VisitDocument::kColumnCount; ++column) {
      if (column > 0) out += ", ";
      AppendString(out, textOf(column));
    }
    out += "]";
  };
  const int usedRows = document.UsedRowCount();
  const bool header = setUp || usedRows > 0;
  if (header) {
    appendGridRow(
        true, [setUp](int column) { return std::string_view(DumpedColumnHeader(column, setUp)); });
  }
  for (int row = 0; row < usedRows; ++row)
    appendGridRow(false, [&document, row](int column) { return document.Cell(column, row); });
  out += header ? "\n  ],\n" : "],\n";

  out += "  \"messages\": ";
  AppendArray(out, document.Messages(), [&](const std::string& m) { AppendString(out, m); });
  out += ",\n  \"loadComplete\": ";
  AppendValue(out, Json(document.LoadComplete()));
  out += ",\n  \"cutFiles\": ";
  AppendArray(out, document.CutFiles(), [&](const std::string& f) { AppendString(out, f); });
  out += ",\n  \"printers\": ";
  AppendArray(out, document.Printers(), [&](const std::string& p) { AppendString(out, p); });
  out += ",\n  \"checked\": ";
  AppendArray(out, document.Checked(), [&](bool c) { AppendValue(out, Json(c)); });
  out += ",\n  \"selectedPrinterIndex\": ";
  AppendValue(out, Json(document.SelectedPrinterIndex()));

  out += ",\n  \"sections\": {";
  if (sections) {
    for (std::size_t i = 0; i < kSectionCount; ++i) {
      out += i == 0 ? "\n    " : ",\n    ";
      AppendString(out, SectionTitle(static_cast<Section>(i)));
      out += ": ";
      // The entries are the code line's own bytes, as the decoder scanned them.
      AppendArray(out, sections->Lists[i],
                  [&](std::string_view e) { AppendString(out, ToUtf8(Cp932View(e))); });
    }
    out += "\n  ";
  }
  out += "}\n}\n";
}

}  // namespace

const char* FieldJsonKey(Field field) {
  static constexpr std::array<const char*, kFieldCount> kKeys = {
      "chartNumber", "patientName",  "visitDate",     "totalPoints", "copayRatio",
      "copayAmount", "billedAmount", "clinicAddress", "clinicName",  "clinicPhone",
      "clinicFax",   "workFolder",   "receiptDate",   "remarks",
  };
  return kKeys[static_cast<std::size_t>(field)];
}

std::string DumpJson(const VisitDocument& document, const std::optional<SectionLists>& sections) {
  ByteCount size;
  AppendDump(size, document, sections);
  std::string out;
  out.reserve(size.Size);
  AppendDump(out, document, sections);
  return out;
}

}  // namespace meisaisho
