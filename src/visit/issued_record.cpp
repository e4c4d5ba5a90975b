/*
 * Turns a printed statement and the facts of its issue into the JSON text of its record, and reads
 * such a text back into an IssuedRecord. The two directions share only the key names and the time
 * format: IssuedRecordJson writes issuedAt with IsoLocalTime, and ParseIssuedRecord refuses a
 * record whose issuedAt InstantOfIsoTime cannot read. A key renamed in one must be renamed in the
 * other, with the old name still read for records already filed. The functions keep no state
 * between calls.
 */
#include "visit/issued_record.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "statement/columns.h"
#include "statement/row_numbers.h"
#include "text/sjis_text.h"
#include "visit/dump_json.h"
#include "visit/points_check.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

using Json = nlohmann::ordered_json;

// The statement's columns by what they hold, in the document's order.
constexpr const char* kColumnKeys[VisitDocument::kColumnCount] = {"section", "item", "points",
                                                                  "count"};

// The document's texts are UTF-8 already; JSON takes nothing else, so a stray byte (a folder's
// name in a message) is replaced, not an error.
std::string Utf8(const std::string& text) {
  return ValidUtf8(text);
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // Years are counted from March, so a leap day is the last day of its year and moves no later
  // month. January and February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Eras are blocks of 400 years. Division truncates toward zero, so a negative year is shifted by
  // 399 first: year -1 gives era -1 and yearOfEra 399, never a negative remainder.
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  // (153 * m + 2) / 5 is the number of days before month m, counted from March as 0. For 16
  // December m is 9, which gives 275, and dayOfYear is 290.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For 1970-01-01
  // itself: era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 is
  // 0.
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

// Reads exactly `count` decimal digits; a sign or a blank among them gives nothing. A range past
// the end of the text gives nothing too, so callers may ask before they know the length.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The pointer leads into `object` and holds only while that value lives unchanged. A missing key
// and a value of another type both give null.
const std::string* StringAt(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get_ptr<const std::string*>()
                                                     : nullptr;
}

}  // namespace

std::string IsoLocalTime(std::time_t time) {
  std::tm local{};
  // A time that has no local form gives an empty text, which InstantOfIsoTime does not accept.
  if (::localtime_r(&time, &local) == nullptr) return {};
  // The sign is printed apart from the size, so hours and minutes are both taken from a positive
  // number: -12600 seconds are 210 minutes, shown as "-03:30".
  const long offset = local.tm_gmtoff;
  // No zone is a day or more from UTC.
  const int minutes = static_cast<int>((offset < 0 ? -offset : offset) / 60 % (24 * 60));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return text;
}

// For "2026-12-16T13:45:12+09:00" the date is day 20803, or 1797379200 seconds; the time of day
// adds 49512 and the offset takes away 32400, which gives 1797396312.
std::optional<long long> InstantOfIsoTime(std::string_view text) {
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  // The digit checks must stay first: once the seconds were read, the text has at least 19 bytes,
  // so the separators and the substr(19) below are in range.
  if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  // Second 60 is let through because tm_sec can hold a leap second. A day of at least 1 also keeps
  // the unsigned `day - 1` in DaysFromCivil from wrapping.
  if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 ||
      *second > 60)
    return std::nullopt;
  long long offset = 0;
  const std::string_view zone = text.substr(19);
  if (zone != "Z") {
    const auto hours = Digits(zone, 1, 2), minutes = Digits(zone, 4, 2);
    // The size is tested before zone[0] and zone[3] are touched, so a text that ends after its
    // seconds is refused here without reading past its end.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !hours ||
        !minutes)
      return std::nullopt;
    // East of UTC is positive and is subtracted below, since local time there runs ahead: "+09:00"
    // becomes 32400.
    offset = (*hours * 60LL + *minutes) * 60 * (zone[0] == '-' ? -1 : 1);
  }
  const long long days =
      DaysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day));
  return days * 86400 + *hour * 3600LL + *minute * 60LL + *second - offset;
}

std::string DestinationShown(const IssueDestination& destination) {
  // A file path goes before a queue when both are set. A job number without a queue shows nothing.
  if (!destination.PdfFile.empty()) return destination.PdfFile;
  if (destination.Queue.empty()) return {};
  return destination.Queue + "-" + std::to_string(destination.Job);
}

std::string IssuedRecordJson(const VisitDocument& document, const IssueFacts& facts) {
  // An ordered JSON object keeps its keys as they are first assigned, so the order of the
  // statements below is the order in the filed text.
  Json record;
  record["chartNumber"] = Utf8(document.FieldText(Field::ChartNumber));
  record["patientName"] = Utf8(document.FieldText(Field::PatientName));
  record["visitDate"] = Utf8(document.FieldText(Field::VisitDate));
  record["issuedAt"] = IsoLocalTime(facts.IssuedAt);
  record["issue"] = facts.Issue;
  Json destination = Json::object();
  if (!facts.Destination.PdfFile.empty()) {
    destination["pdf"] = Utf8(facts.Destination.PdfFile);
  } else {
    destination["queue"] = facts.Destination.Queue;
    destination["job"] = facts.Destination.Job;
  }
  record["destination"] = std::move(destination);
  record["sha256"] = facts.Sha256;

  Json fields = Json::object();
  // Relies on the Field values running from 0 to kFieldCount - 1. ParseIssuedRecord walks the same
  // range and files each text under the same index.
  for (int i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    fields[FieldJsonKey(field)] = Utf8(document.FieldText(field));
  }
  record["fields"] = std::move(fields);

  // The rows the page shows.
  const int end = document.StatementEnd();
  Json rows = Json::array();
  for (int row = 0; row < end; ++row) {
    Json cells = Json::array();
    for (int column = 0; column < VisitDocument::kColumnCount; ++column)
      cells.push_back(Utf8(document.Cell(column, row)));
    rows.push_back(std::move(cells));
  }
  record["rows"] = std::move(rows);

  // What the user changed before printing, so a statement that differs from the host's files
  // says where and from what.
  Json edits = Json::array();
  for (int i = 0; i < kFieldCount; ++i) {
    const Field field = static_cast<Field>(i);
    // Only the loaded and the final text are compared, so a field changed and then changed back
    // leaves no edit.
    if (document.FieldText(field) == document.LoadedFieldText(field)) continue;
    // Braced pairs that each start with a string make the JSON library build an object, not an
    // array of arrays.
    edits.push_back({{"field", FieldJsonKey(field)},
                     {"loaded", Utf8(document.LoadedFieldText(field))},
                     {"printed", Utf8(document.FieldText(field))}});
  }
  // Runs over every row of the document, not just up to StatementEnd, so a change below the
  // printed rows is recorded as well.
  for (int row = 0; row < document.RowCount(); ++row) {
    for (int column = 0; column < VisitDocument::kColumnCount; ++column) {
      const std::string now = document.Cell(column, row);
      const std::string loaded = document.LoadedCell(column, row);
      if (now == loaded) continue;
      // The row is named through ShownRowNumber, as in leftOutRows below, while a row's place in
      // "rows" is its plain index.
      edits.push_back({{"row", ShownRowNumber(row)},
                       {"column", kColumnKeys[column]},
                       {"loaded", Utf8(loaded)},
                       {"printed", Utf8(now)}});
    }
  }
  record["edits"] = std::move(edits);

  const PointsCheck points = CheckPoints(document);
  Json checks = Json::object();
  checks["line"] = Utf8(PointsCheckLine(points));
  checks["warning"] = Utf8(PointsCheckWarning(points));
  // Null keeps "no sum" apart from a sum of 0; the total and the amounts below follow the same
  // rule.
  checks["sum"] = points.Sum ? Json(*points.Sum) : Json(nullptr);
  checks["total"] = points.Total ? Json(*points.Total) : Json(nullptr);
  Json leftOut = Json::array();
  for (const int row : points.LeftOut)
    leftOut.push_back(ShownRowNumber(row));
  checks["leftOutRows"] = std::move(leftOut);
  record["checks"] = std::move(checks);
  record["version"] = facts.Version;
  const IssuedAmounts amounts = AmountsOfDocument(document);
  const auto yen = [](const std::optional<long long>& amount) {
    return amount ? Json(*amount) : Json(nullptr);
  };
  record["amounts"] = {{"copay", yen(amounts.Copay)},
                       {"uninsured", yen(amounts.Uninsured)},
                       {"billed", yen(amounts.Billed)}};
  if (facts.PdfMissing) record["pdf"] = "missing";
  // The key is written even when there is no earlier record: ParseIssuedRecord takes its presence
  // as the sign of a chained record, and null as the chain's first.
  record["previous"] = facts.Previous ? Json{{"record", Utf8(facts.Previous->Record)},
                                             {"sha256", facts.Previous->Sha256}}
                                      : Json(nullptr);
  return record.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<IssuedRecord> ParseIssuedRecord(std::string json) {
  // With exceptions off, broken JSON comes back as a discarded value, which the next line turns
  // into "no record".
  const Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  const std::string* chart = StringAt(parsed, "chartNumber");
  const std::string* date = StringAt(parsed, "visitDate");
  const std::string* issuedAt = StringAt(parsed, "issuedAt");
  const std::string* sha256 = StringAt(parsed, "sha256");
  const auto issue = parsed.find("issue");
  // These keys are the least a record must have. Everything read further down is optional and
  // keeps its default when missing or of the wrong type.
  if (chart == nullptr || date == nullptr || issuedAt == nullptr || sha256 == nullptr ||
      issue == parsed.end() || !issue->is_number_integer())
    return std::nullopt;
  const std::optional<long long> instant = InstantOfIsoTime(*issuedAt);
  if (!instant) return std::nullopt;
  IssuedRecord record;
  record.ChartNumber = *chart;
  record.VisitDate = *date;
  record.IssuedAt = *issuedAt;
  record.Instant = *instant;
  record.Issue = issue->get<int>();
  record.Sha256 = *sha256;
  if (const std::string* name = StringAt(parsed, "patientName")) record.PatientName = *name;
  if (const auto fields = parsed.find("fields"); fields != parsed.end() && fields->is_object()) {
    for (int i = 0; i < kFieldCount; ++i) {
      if (const std::string* text = StringAt(*fields, FieldJsonKey(static_cast<Field>(i))))
        record.Fields[static_cast<std::size_t>(i)] = *text;
    }
  }
  if (const auto rows = parsed.find("rows"); rows != parsed.end() && rows->is_array()) {
    record.Rows.reserve(rows->size());
    for (const Json& cells : *rows) {
      // The row is added before its cells are checked, so an entry that is no array still takes
      // its place as an empty row and the later rows keep their index.
      IssuedRecord::Row& row = record.Rows.emplace_back();
      if (!cells.is_array()) continue;
      // Bounded by both sizes: missing cells stay empty and surplus ones are dropped.
      for (std::size_t column = 0; column < row.size() && column < cells.size(); ++column) {
        if (cells[column].is_string()) row[column] = cells[column].get<std::string>();
      }
    }
  }
  if (const auto amounts = parsed.find("amounts");
      amounts != parsed.end() && amounts->is_object()) {
    const auto yen = [&amounts](const char* key) -> std::optional<long long> {
      const auto found = amounts->find(key);
      // A null, as written for an amount the statement did not show, is no integer and so reads as
      // none, not as 0.
      if (found == amounts->end() || !found->is_number_integer()) return std::nullopt;
      return found->get<long long>();
    };
    record.Amounts = IssuedAmounts{yen("copay"), yen("uninsured"), yen("billed")};
  }
  if (const auto previous = parsed.find("previous"); previous != parsed.end()) {
    record.Chained = true;
    if (previous->is_object()) {
      const std::string* path = StringAt(*previous, "record");
      const std::string* hash = StringAt(*previous, "sha256");
      // A link that names nothing is kept empty: it then matches no record.
      record.Previous = ChainLink{path ? *path : std::string(), hash ? *hash : std::string()};
    }
  }
  if (const auto destination = parsed.find("destination");
      destination != parsed.end() && destination->is_object()) {
    if (const std::string* queue = StringAt(*destination, "queue"))
      record.Destination.Queue = *queue;
    if (const auto job = destination->find("job");
        job != destination->end() && job->is_number_integer())
      record.Destination.Job = job->get<int>();
    const std::string* file = StringAt(*destination, "pdf");
    if (file == nullptr) file = StringAt(*destination, "pdfFile");
    if (file != nullptr) record.Destination.PdfFile = *file;
  }
  if (const std::string* pdf = StringAt(parsed, "pdf")) record.PdfMissing = *pdf == "missing";
  // Moved last, once nothing needs the text any more. It is kept byte for byte as given, not
  // dumped anew, because a ChainLink's hash is taken over the bytes as filed.
  record.Json = std::move(json);
  return record;
}

std::string OnOneLine(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    // A length of 0 means no valid character starts here. One byte is then replaced and the next
    // one tried, so a single bad byte does not swallow the good text after it.
    const std::size_t length = Utf8SequenceAt(text, 0);
    if (length == 0) {
      shown += "\uFFFD";
      text.remove_prefix(1);
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const unsigned int second = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (lead == '\t') {
      shown += "\\t";
    } else if (lead == '\n') {
      shown += "\\n";
    } else if (lead == '\r') {
      shown += "\\r";
    } else if (lead < 0x20 || lead == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", lead);
      shown += escaped;
    } else if (lead == 0xC2 && second < 0xA0) {
      // C1 controls (U+0080 to U+009F), which some terminals obey.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", second);
      shown += escaped;
    } else {
      shown += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace meisaisho
