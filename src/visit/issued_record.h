#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "statement/columns.h"
#include "statement/fields.h"
#include "visit/issued_amounts.h"

namespace meisaisho {

class VisitDocument;

// Where an issued statement went: a print server's queue and job, or a PDF file.
struct IssueDestination {
  std::string Queue;  // UTF-8
  int Job = 0;
  std::string PdfFile;  // set: the statement was written to this file (its path's bytes)
};

// Where a statement went, as the archive's list shows it: "<queue>-<job>", the PDF file, or
// nothing when its record does not say.
std::string DestinationShown(const IssueDestination& destination);

// The record filed before another in the archive, as the later one holds it: its path under the
// archive ("YYYY/MM/<name>.json") and the SHA-256 of its bytes as filed, in lower-case hex. Each
// record so vouches for the one before it, and an edit of a record's text shows.
struct ChainLink {
  std::string Record;
  std::string Sha256;
};

// What the document cannot tell about an issue.
struct IssueFacts {
  std::time_t IssuedAt = 0;
  int Issue = 1;  // 1 for the visit's first issue, 2 for its first reissue...
  IssueDestination Destination;
  std::string Sha256;   // of the PDF's bytes, in lower-case hex
  std::string Version;  // the program's
  // The archive's record before this one; none for the archive's first.
  std::optional<ChainLink> Previous;
  bool PdfMissing = false;  // the statement went out but its PDF could not be filed
};

// The record filed beside an archived statement's PDF, as JSON in UTF-8: chartNumber,
// patientName, visitDate, issuedAt (local time with its UTC offset), issue, destination
// ({"queue", "job"}, or {"pdf": the file's path} for a statement given as a PDF file), sha256,
// fields (every field by its dump name), rows (the statement rows from the first up to the first
// row without an item name, each [section, item, points, count]), edits (each field or cell whose
// text is not what the load gave: what it gave and what was printed), checks (the points check as
// the window shows it), version, previous (the ChainLink of the record before it, null for the
// archive's first), amounts (the statement's amounts as numbers, AmountsOfDocument: {"copay",
// "uninsured", "billed"} in yen, null where the statement showed none) and, only when the PDF could
// not be filed, "pdf": "missing". Every text as printed. The archive's PDF names are lossy labels;
// the record holds the visit exactly.
std::string IssuedRecordJson(const VisitDocument& document, const IssueFacts& facts);

// A local time as ISO 8601 with its UTC offset: "2026-12-16T13:45:12+09:00".
std::string IsoLocalTime(std::time_t time);

// The seconds since the epoch of an ISO 8601 time with a UTC offset (or "Z"), as IsoLocalTime
// writes it; nothing for any other text.
std::optional<long long> InstantOfIsoTime(std::string_view text);

// What the archive's list, its reissue check and its reprints read of a record.
struct IssuedRecord {
  using Row = std::array<std::string, kColumnCount>;

  std::string ChartNumber;  // UTF-8, as printed
  std::string PatientName;
  std::string VisitDate;
  std::string IssuedAt;
  long long Instant = 0;  // IssuedAt as seconds since the epoch
  int Issue = 0;
  // Every field as printed ("7910 円"), by its dump name; empty where the record has none.
  std::array<std::string, kFieldCount> Fields;
  // The statement rows as filed, each [section, item, points, count]; a cell the record does not
  // hold as a text is empty.
  std::vector<Row> Rows;
  // The amounts as numbers; none in records filed before records held them.
  std::optional<IssuedAmounts> Amounts;
  std::string Sha256;
  // As the record says; records of PDF files filed before "pdf" was their key name it "pdfFile".
  IssueDestination Destination;
  // Whether the record names the record before it ("previous"): records filed before the
  // archive's records were chained do not; the archive's first names none (Previous empty).
  bool Chained = false;
  std::optional<ChainLink> Previous;
  bool PdfMissing = false;  // "pdf": "missing"
  std::string Json;         // the record as filed

  const std::string& FieldText(Field field) const {
    return Fields[static_cast<std::size_t>(field)];
  }
};

// A record's text read back; nothing when it is no JSON object with at least the chart number,
// visit date, issue time, issue number and hash.
std::optional<IssuedRecord> ParseIssuedRecord(std::string json);

// A UTF-8 text as one part of one line: tabs, line ends and other control characters escaped
// ("\t", "\n", "\x01"), and bytes that are not UTF-8 as U+FFFD.
std::string OnOneLine(std::string_view text);

}  // namespace meisaisho
