#include "visit/issued_archive.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <system_error>
#include <tuple>

#include "storage/archive_files.h"
#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "text/digits.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestNamePart = 64;
constexpr std::string_view kReissueSuffix = "_再発行";
constexpr std::string_view kIdeographicSpace = "\u3000";  // the full-width space

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

bool IsKey(std::string_view text, std::string_view lowerCaseKey) {
  return text.size() == lowerCaseKey.size() &&
         std::equal(text.begin(), text.end(), lowerCaseKey.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// A value in quotes ("..." or '...') without them: a folder name may start or end with a blank.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The value of the last "archive=" line of the settings text (the key in any case); nothing when
// no line names one.
std::optional<std::string> ArchiveSetting(const std::string& settings) {
  std::istringstream lines(settings);
  std::optional<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    std::string_view text = Trimmed(line);
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text = Trimmed(text.substr(3));  // a byte-order mark
    if (text.empty() || text.front() == ';' || text.front() == '#' || text.front() == '[') continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || !IsKey(Trimmed(text.substr(0, equals)), "archive"))
      continue;
    found = std::string(Unquoted(Trimmed(text.substr(equals + 1))));
  }
  return found;
}

fs::path HomeOf(std::string_view rest) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') return {};
  return fs::path(home) / rest;
}

// "YYYYMMDD-HHMMSS" with "-N" (N from 2) after it, or nothing.
bool IsIssuedAt(std::string_view stamp) {
  if (stamp.size() < 15 || !AllDigits(stamp.substr(0, 8)) || stamp[8] != '-' ||
      !AllDigits(stamp.substr(9, 6)))
    return false;
  if (stamp.size() == 15) return true;
  return stamp[15] == '-' && AllDigits(stamp.substr(16)) && stamp[16] != '0';
}

// Orders entries by time, then by their number within the second.
std::tuple<std::string_view, std::size_t> IssueOrder(const IssuedEntry& entry) {
  const std::string_view stamp = entry.IssuedAt;
  const std::size_t number =
      stamp.size() > 16 ? static_cast<std::size_t>(std::atol(stamp.data() + 16)) : 1;
  return {stamp.substr(0, 15), number};
}

// What an archived file's name tells, as views into the name.
struct EntryName {
  std::string_view IssuedAt, ChartNumber, VisitDate;
  bool Reissue = false;
};

// An archived PDF's name, or with kArchivedRecordSuffix its record's.
bool ParseEntryName(std::string_view name, EntryName& entry,
                    std::string_view suffix = kArchivedPdfSuffix) {
  if (name.size() <= suffix.size() || !name.ends_with(suffix)) return false;
  name.remove_suffix(suffix.size());
  entry.Reissue = name.ends_with(kReissueSuffix);
  if (entry.Reissue) name.remove_suffix(kReissueSuffix.size());
  const std::size_t first = name.find('_');
  const std::size_t last = name.rfind('_');
  if (first == std::string_view::npos || first == last) return false;
  if (name.find('_', first + 1) != last) return false;
  entry.IssuedAt = name.substr(0, first);
  entry.ChartNumber = name.substr(first + 1, last - first - 1);
  entry.VisitDate = name.substr(last + 1);
  return IsIssuedAt(entry.IssuedAt) && !entry.ChartNumber.empty() && !entry.VisitDate.empty();
}

// Why a folder of the archive could not be read, naming it.
std::string UnreadableFolder(const fs::path& folder, int error) {
  std::string reason;
  switch (error) {
    case EACCES:
    case EPERM: reason = "読む権限がありません"; break;
    case ENOTDIR: reason = "フォルダではありません"; break;
    default: reason = std::string("読み込みに失敗しました (") + std::strerror(error) + ")";
  }
  return "発行した明細書の保存先 " + folder.string() + " を読めません: " + reason;
}

}  // namespace

namespace {

// Where the archive is, as the settings or the user's folders name it, before it is checked.
ArchiveLocation LocateArchive(const fs::path& workFolder) {
  const SettingsFileRead settings = ReadSettingsFile(workFolder / kOwnSettingsFile);
  if (!settings.Error.empty()) return {{}, settings.Error};
  // A file saved as UTF-16 or Shift-JIS may name a folder that cannot be read from it: it is said,
  // never passed over for the user's own folder.
  if (settings.Bytes &&
      (!IsValidUtf8(*settings.Bytes) || settings.Bytes->find('\0') != std::string::npos)) {
    return {{},
            std::string(kOwnSettingsFile) +
                " が UTF-8 のテキストではありません。UTF-8 で保存し直して下さい"};
  }
  const std::optional<std::string> named =
      settings.Bytes ? ArchiveSetting(*settings.Bytes) : std::nullopt;
  // A folder the clinic named but that cannot be used is said: statements filed in the user's
  // own folder instead would be missing from the clinic's archive.
  const std::string setting = std::string(kOwnSettingsFile) + " の archive= ";
  if (named && Trimmed(*named).empty()) return {{}, setting + "にフォルダがありません"};
  if (named && !IsValidUtf8(*named)) return {{}, setting + "のフォルダ名が UTF-8 ではありません"};
  if (named && named->find('\0') != std::string::npos)
    return {{}, setting + "のフォルダ名に使えない文字があります"};
  if (named) {
    if (*named == "~" || named->starts_with("~/")) {
      fs::path home = HomeOf(named->size() > 2 ? std::string_view(*named).substr(2) : "");
      if (home.empty()) return {{}, setting + "の ~ が指すホームがありません"};
      return {{home}, {}};
    }
    fs::path folder(*named);
    if (!folder.is_absolute()) folder = workFolder / folder;
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
      return {{}, setting + "の " + folder.string() + " はフォルダではありません"};
    return {{folder}, {}};
  }
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome == '/')
    return {{fs::path(dataHome) / "meisaisho/issued", true}, {}};
  fs::path folder = HomeOf(".local/share/meisaisho/issued");
  if (folder.empty())
    return {{}, "発行した明細書の保存先が決まりません (HOME も XDG_DATA_HOME もありません)"};
  return {{folder, true}, {}};
}

}  // namespace

ArchiveLocation FindArchive(const fs::path& workFolder) {
  ArchiveLocation location = LocateArchive(workFolder);
  if (!location.Error.empty()) return location;
  // Records that anyone could replace, with PDFs and hashes of their own, vouch for nothing.
  const fs::path open = FolderOpenToAll(location.Folder);
  if (!open.empty()) {
    location.Error =
        "発行した明細書の保存先 " + location.Folder.string() + " を使えません: " + open.string() +
        " には誰でも書き込めるため、発行の記録を誰にでも差し替えられてしまいます。" +
        open.string() + " への書き込みを所有者とグループだけに許して下さい (chmod o-w)";
  }
  return location;
}

bool LiesInArchive(const fs::path& path, const fs::path& archive) {
  // Where a path leads: its links followed as far as they exist, its ".." taken away.
  const auto resolved = [](const fs::path& given) {
    std::error_code error;
    const fs::path absolute = fs::absolute(given, error);
    if (error) return given.lexically_normal();
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return (error ? absolute : canonical).lexically_normal();
  };
  const fs::path target = resolved(path);
  fs::path folder = resolved(archive);
  if (!folder.has_filename()) folder = folder.parent_path();  // "/srv/issued/" as "/srv/issued"
  if (std::mismatch(folder.begin(), folder.end(), target.begin(), target.end()).first ==
      folder.end())
    return true;
  // The archive's folder by another way in, as a bind mount gives it: the same folder on the way.
  struct stat kept {};
  if (::stat(folder.c_str(), &kept) != 0) return false;
  for (fs::path on = target;; on = on.parent_path()) {
    struct stat status {};
    if (::stat(on.c_str(), &status) == 0 && status.st_dev == kept.st_dev &&
        status.st_ino == kept.st_ino)
      return true;
    if (on == on.parent_path() || on.parent_path().empty()) return false;
  }
}

std::string PdfInArchiveMessage(const fs::path& file, const fs::path& archive) {
  return "PDF ファイル「" + file.string() + "」は発行した明細書の保存先 " + archive.string() +
         " の中にあります。保存先の外のファイル名を指定して下さい";
}

std::string FileNamePart(std::string_view utf8) {
  const std::string valid = ValidUtf8(utf8);
  std::string part;
  for (std::size_t at = 0; at < valid.size();) {
    const unsigned char lead = static_cast<unsigned char>(valid[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = std::string_view(valid).substr(at, length);
    at += length;
    std::string_view kept = character;
    if (length == 1 &&
        (lead < 0x21 || lead == 0x7F || std::strchr("/\\:*?\"<>|_", lead) != nullptr))
      kept = "-";
    if (character == kIdeographicSpace) kept = "-";
    if (part.size() + kept.size() > kLongestNamePart) break;
    part += kept;
  }
  // A name part of dots alone would name a folder.
  if (part.empty() || part.find_first_not_of('.') == std::string::npos) return "-";
  return part;
}

// A visit's statements are printed on its day or later, so a visit's listing need not read the
// months before its visit date ("YYYYMM"). Empty, so that every month is read, when the date is
// no "YYYY-MM-..." date or lies after this month (a mistyped date may have been printed on any
// day before it).
static std::string FirstMonthOfIssues(std::string_view visitDate) {
  if (visitDate.size() < 7 || !AllDigits(visitDate.substr(0, 4)) ||
      !AllDigits(visitDate.substr(5, 2)) || visitDate[4] != '-')
    return {};
  const std::string month =
      std::string(visitDate.substr(0, 4)) + std::string(visitDate.substr(5, 2));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char thisMonth[32];
  std::snprintf(thisMonth, sizeof thisMonth, "%04d%02d", local.tm_year + 1900, local.tm_mon + 1);
  return month <= std::string(thisMonth) ? month : std::string();
}

IssuedListing ListIssued(const fs::path& archive, const std::optional<VisitKey>& visit) {
  IssuedListing listing;
  std::vector<IssuedEntry>& entries = listing.Entries;
  std::vector<IssuedEntry> records;  // of one month, Path the record's until paired
  std::size_t monthStart = 0;
  const auto file = [&](const fs::path& month, std::string_view file, bool record) {
    EntryName name;
    if (!ParseEntryName(file, name, record ? kArchivedRecordSuffix : kArchivedPdfSuffix)) return;
    if (visit && (name.ChartNumber != visit->ChartNumber || name.VisitDate != visit->VisitDate))
      return;
    (record ? records : entries)
        .push_back({std::string(name.IssuedAt),
                    std::string(name.ChartNumber),
                    std::string(name.VisitDate),
                    name.Reissue,
                    (month / file).string(),
                    {}});
  };
  // Each PDF of the month with the record of its name; the records left over stand alone.
  const auto monthDone = [&] {
    std::sort(records.begin(), records.end(),
              [](const IssuedEntry& a, const IssuedEntry& b) { return a.Path < b.Path; });
    std::vector<bool> paired(records.size(), false);
    for (std::size_t at = monthStart; at < entries.size(); ++at) {
      IssuedEntry& pdf = entries[at];
      const std::string recordPath =
          pdf.Path.substr(0, pdf.Path.size() - kArchivedPdfSuffix.size()) +
          std::string(kArchivedRecordSuffix);
      const auto found = std::lower_bound(
          records.begin(), records.end(), recordPath,
          [](const IssuedEntry& record, const std::string& path) { return record.Path < path; });
      if (found == records.end() || found->Path != recordPath) continue;
      pdf.Record = recordPath;
      paired[static_cast<std::size_t>(found - records.begin())] = true;
    }
    for (std::size_t at = 0; at < records.size(); ++at) {
      if (paired[at]) continue;
      IssuedEntry lone = std::move(records[at]);
      lone.Record = std::move(lone.Path);
      lone.Path.clear();
      listing.LoneRecords.push_back(std::move(lone));
    }
    records.clear();
    monthStart = entries.size();
  };
  const UnreadFolder unread = ForEachArchivedFile(
      archive, visit ? FirstMonthOfIssues(visit->VisitDate) : std::string(), file, monthDone);
  if (unread.Error != 0) listing.Error = UnreadableFolder(unread.Folder, unread.Error);
  const auto byName = [](const IssuedEntry& a, const IssuedEntry& b) {
    const auto orderA = IssueOrder(a);
    const auto orderB = IssueOrder(b);
    return orderA != orderB
               ? orderA < orderB
               : (a.Path.empty() ? a.Record : a.Path) < (b.Path.empty() ? b.Record : b.Path);
  };
  std::sort(entries.begin(), entries.end(), byName);
  std::sort(listing.LoneRecords.begin(), listing.LoneRecords.end(), byName);
  return listing;
}

VisitKey KeyOfVisit(std::string_view chartNumber, std::string_view visitDate) {
  return {FileNamePart(chartNumber), FileNamePart(visitDate)};
}

// Why a record that is there could not be read, naming it.
static std::string UnreadableRecord(const std::string& record, bool read) {
  std::string reason = "記録として読めません (JSON でないか、項目が欠けています)";
  if (!read) {
    reason = ::access(record.c_str(), R_OK) != 0 && (errno == EACCES || errno == EPERM)
                 ? "読む権限がありません"
                 : "読み込みに失敗しました";
  }
  return "発行の記録 " + record + " を読めません: " + reason;
}

IssuedStatements ReadIssued(const fs::path& archive, const std::optional<VisitNames>& visit) {
  IssuedStatements read;
  std::optional<VisitKey> key;
  std::string chartNumber, visitDate;  // the visit's, as its records hold them
  if (visit) {
    key = KeyOfVisit(visit->ChartNumber, visit->VisitDate);
    chartNumber = visit->ChartNumber;
    visitDate = visit->VisitDate;
  }
  IssuedListing listing = ListIssued(archive, key);
  read.Error = std::move(listing.Error);
  // A record that cannot be read leaves the statement to its name, as before records were kept,
  // and says so.
  const auto withRecord = [&](IssuedEntry entry) {
    IssuedStatement statement;
    if (!entry.Record.empty()) {
      std::optional<std::string> bytes = ReadFileBytes(entry.Record);
      const bool wasRead = bytes.has_value();
      std::optional<IssuedRecord> record =
          bytes ? ParseIssuedRecord(std::move(*bytes)) : std::nullopt;
      if (record) statement.Record = std::make_shared<const IssuedRecord>(std::move(*record));
      statement.RecordUnreadable = !statement.Record;
      if (statement.RecordUnreadable)
        statement.RecordError = UnreadableRecord(entry.Record, wasRead);
    }
    if (visit && statement.Record &&
        (statement.Record->ChartNumber != chartNumber || statement.Record->VisitDate != visitDate))
      return;
    statement.Entry = std::move(entry);
    read.Statements.push_back(std::move(statement));
  };
  read.Statements.reserve(listing.Entries.size() + listing.LoneRecords.size());
  for (IssuedEntry& entry : listing.Entries)
    withRecord(std::move(entry));
  // A record without its PDF is an issue all the same: the statement went out.
  for (IssuedEntry& entry : listing.LoneRecords)
    withRecord(std::move(entry));

  // The time of issue as an instant: a record's own, else the name's local time. An archive's
  // names come a folder at a time, in runs of one hour: each hour is converted once.
  std::string hour;
  long long hourStart = 0;
  const auto instantOf = [&](const IssuedStatement& statement) -> long long {
    if (statement.Record) return statement.Record->Instant;
    const std::string& at = statement.Entry.IssuedAt;  // YYYYMMDD-HHMMSS, checked when listed
    const int minutes = std::atoi(at.substr(11, 2).c_str());
    const int seconds = std::atoi(at.substr(13, 2).c_str());
    if (at.compare(0, 11, hour) != 0) {
      hour = at.substr(0, 11);
      std::tm local{};
      local.tm_year = std::atoi(at.substr(0, 4).c_str()) - 1900;
      local.tm_mon = std::atoi(at.substr(4, 2).c_str()) - 1;
      local.tm_mday = std::atoi(at.substr(6, 2).c_str());
      local.tm_hour = std::atoi(at.substr(9, 2).c_str());
      local.tm_isdst = -1;
      hourStart = static_cast<long long>(std::mktime(&local));
    }
    return hourStart + minutes * 60 + seconds;
  };
  std::vector<IssuedStatement>& statements = read.Statements;
  // Records without their PDF were appended after the rest: the names' order first.
  const auto nameOrder = [](const IssuedStatement& a, const IssuedStatement& b) {
    const auto orderA = IssueOrder(a.Entry);
    const auto orderB = IssueOrder(b.Entry);
    return orderA != orderB ? orderA < orderB
                            : (a.Entry.Path.empty() ? a.Entry.Record : a.Entry.Path) <
                                  (b.Entry.Path.empty() ? b.Entry.Record : b.Entry.Path);
  };
  if (!listing.LoneRecords.empty()) std::sort(statements.begin(), statements.end(), nameOrder);
  std::vector<std::pair<long long, std::size_t>> order;
  order.reserve(statements.size());
  for (std::size_t at = 0; at < statements.size(); ++at)
    order.emplace_back(instantOf(statements[at]), at);
  // Stable: within a second the names' order (their numbers) holds.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<IssuedStatement> sorted;
  sorted.reserve(statements.size());
  for (const auto& [instant, at] : order)
    sorted.push_back(std::move(statements[at]));
  statements = std::move(sorted);
  return read;
}

VisitHeld HoldsVisit(const fs::path& archive, std::string_view chartNumber,
                     std::string_view visitDate) {
  const VisitKey key = KeyOfVisit(chartNumber, visitDate);
  // Without a chart number or a visit date any two visits would look alike.
  if (key.ChartNumber == "-" || key.VisitDate == "-") return {};
  IssuedStatements read =
      ReadIssued(archive, VisitNames{std::string(chartNumber), std::string(visitDate)});
  // A folder that could not be read may hold the visit: nothing is known then.
  if (!read.Error.empty()) return {false, 0, std::move(read.Error)};
  // A number once given stays given, even when a file of its issue has gone since.
  int issues = static_cast<int>(read.Statements.size());
  for (const IssuedStatement& statement : read.Statements) {
    if (statement.Record) issues = std::max(issues, statement.Record->Issue);
  }
  return {issues > 0, issues, {}};
}

ArchivedFile ArchiveIssued(const ArchiveLocation& location, std::time_t issued,
                           std::string_view chartNumber, std::string_view visitDate, bool reissue,
                           std::string_view pdf, std::string_view record) {
  std::tm local{};
  if (::localtime_r(&issued, &local) == nullptr) return {{}, EINVAL, {}};
  const std::string stamp = std::to_string(local.tm_year + 1900) + TwoDigits(local.tm_mon + 1) +
                            TwoDigits(local.tm_mday) + "-" + TwoDigits(local.tm_hour) +
                            TwoDigits(local.tm_min) + TwoDigits(local.tm_sec);
  const std::string rest = "_" + FileNamePart(chartNumber) + "_" + FileNamePart(visitDate) +
                           (reissue ? std::string(kReissueSuffix) : std::string());
  // A second statement of the same second gets "-2" after the time, a third "-3", and so on.
  return FileInArchive(
      location, MonthFolder(location.Folder, local.tm_year + 1900, local.tm_mon + 1),
      [&](int number) {
        return stamp + (number > 1 ? "-" + std::to_string(number) : std::string()) + rest;
      },
      pdf, record);
}

int ReplaceRecord(const ArchiveLocation& archive, const fs::path& record, std::string_view bytes) {
  AtomicWriteOptions options;
  options.Mode = ArchiveFileMode(archive, record.parent_path());
  return WriteFileAtomically(record, bytes, options).Error;
}

// Every record lies two folders below the archive, in its month.
std::string ArchivePathOf(const fs::path& record) {
  const fs::path month = record.parent_path();
  return (month.parent_path().filename() / month.filename() / record.filename()).generic_string();
}

fs::path RecordAtArchivePath(const fs::path& archive, std::string_view path) {
  // "YYYY/MM/<name>.json", the name without a folder of its own: nothing outside the archive.
  if (path.size() <= 8 + kArchivedRecordSuffix.size() || !AllDigits(path.substr(0, 4)) ||
      path[4] != '/' || !AllDigits(path.substr(5, 2)) || path[7] != '/' ||
      !path.ends_with(kArchivedRecordSuffix))
    return {};
  const std::string_view name = path.substr(8);
  if (name.find('/') != std::string_view::npos || name.front() == '.' ||
      name.find('\0') != std::string_view::npos)
    return {};
  return archive / path;
}

NewestRecord FindNewestRecord(const fs::path& archive) {
  IssuedListing listing = ListIssued(archive);
  NewestRecord newest;
  newest.Error = std::move(listing.Error);
  // Both lists are in the order of the names; the newest of each is at its end.
  const IssuedEntry* found = nullptr;
  for (auto at = listing.Entries.rbegin(); at != listing.Entries.rend(); ++at) {
    if (at->Record.empty()) continue;
    found = &*at;
    break;
  }
  if (!listing.LoneRecords.empty() &&
      (found == nullptr || IssueOrder(*found) < IssueOrder(listing.LoneRecords.back())))
    found = &listing.LoneRecords.back();
  if (found != nullptr) newest.File = found->Record;
  return newest;
}

int WriteNewestRecordNote(const ArchiveLocation& archive, const ChainLink& newest) {
  AtomicWriteOptions options;
  options.Mode = ArchiveFileMode(archive, archive.Folder);
  return WriteFileAtomically(archive.Folder / kNewestRecordFile,
                             newest.Record + "\n" + newest.Sha256 + "\n", options)
      .Error;
}

std::optional<ChainLink> ReadNewestRecordNote(const fs::path& archive) {
  const std::optional<std::string> bytes = ReadFileBytes(archive / kNewestRecordFile);
  if (!bytes) return std::nullopt;
  const std::size_t first = bytes->find('\n');
  if (first == std::string::npos || first == 0) return std::nullopt;
  const std::size_t second = bytes->find('\n', first + 1);
  if (second == std::string::npos || second + 1 != bytes->size()) return std::nullopt;
  return ChainLink{bytes->substr(0, first), bytes->substr(first + 1, second - first - 1)};
}

std::string IssuedLine(const IssuedEntry& entry) {
  return IssuedLine(IssuedStatement{entry, nullptr, false, {}});
}

std::string IssuedLine(const IssuedStatement& statement) {
  const IssuedEntry& entry = statement.Entry;
  constexpr std::string_view kIssue = "発行";
  std::string line;
  if (const std::shared_ptr<const IssuedRecord>& record = statement.Record) {
    const std::string& at = record->IssuedAt;  // checked as ISO 8601 when read
    line = at.substr(0, 10) + " " + at.substr(11, 8);
    line += "\t" + OnOneLine(record->ChartNumber) + "\t" + OnOneLine(record->PatientName) + "\t" +
            OnOneLine(record->VisitDate) + "\t";
    line += record->Issue <= 1
                ? std::string(kIssue)
                : std::string(kReissueMark) + " (" + std::to_string(record->Issue) + ")";
    line += "\t" + OnOneLine(record->FieldText(Field::BilledAmount));
    line += "\t" + OnOneLine(DestinationShown(record->Destination));
  } else {
    const std::string& at = entry.IssuedAt;
    line = at.substr(0, 4) + "-" + at.substr(4, 2) + "-" + at.substr(6, 2) + " " + at.substr(9, 2) +
           ":" + at.substr(11, 2) + ":" + at.substr(13, 2);
    line += "\t" + OnOneLine(entry.ChartNumber) + "\t\t" + OnOneLine(entry.VisitDate) + "\t";
    line += entry.Reissue ? std::string(kReissueMark) : std::string(kIssue);
    line += "\t\t";
  }
  line += "\t" + (entry.Path.empty() ? "PDFなし (" + OnOneLine(entry.Record) + ")"
                                     : OnOneLine(entry.Path));
  return line;
}

namespace {

// A date as the filter and the statements write it; a year of 0 stands for any year.
struct ShownDate {
  int Year = 0, Month = 0, Day = 0;
};

int NumberOf(std::string_view digits) {
  int number = 0;
  for (const char c : digits)
    number = number * 10 + (c - '0');
  return number;
}

// "2026/12/14", "2026-12-14", "20261214", or without a year "12/14" (months and days of one digit
// too); nothing for any other text.
std::optional<ShownDate> DateOf(std::string_view text) {
  std::vector<std::string_view> parts;
  if (AllDigits(text) && text.size() == 8) {
    parts = {text.substr(0, 4), text.substr(4, 2), text.substr(6, 2)};
  } else {
    const std::size_t separator = text.find_first_of("/-");
    if (separator == std::string_view::npos) return std::nullopt;
    const char mark = text[separator];
    for (std::size_t from = 0;;) {
      const std::size_t to = text.find(mark, from);
      parts.push_back(text.substr(from, to == std::string_view::npos ? to : to - from));
      if (to == std::string_view::npos) break;
      from = to + 1;
    }
  }
  ShownDate date;
  if (parts.size() == 3 && parts[0].size() == 4 && AllDigits(parts[0])) {
    date.Year = NumberOf(parts[0]);
    parts.erase(parts.begin());
  }
  if (parts.size() != 2 || parts[0].size() > 2 || parts[1].size() > 2 || !AllDigits(parts[0]) ||
      !AllDigits(parts[1]))
    return std::nullopt;
  date.Month = NumberOf(parts[0]);
  date.Day = NumberOf(parts[1]);
  if (date.Month < 1 || date.Month > 12 || date.Day < 1 || date.Day > 31) return std::nullopt;
  return date;
}

// A date of the Japanese eras as the staff type it (the text folded, so "R" is "r"): "r8.12.14",
// "r08/12/14", "令和8年12月14日", "令和元年5月1日", "h31.4.30"; nothing for any other text.
std::optional<ShownDate> EraDateOf(std::string_view text) {
  struct Era {
    std::string_view Letter, Name;
    int YearBefore;  // the Gregorian year before its first
  };
  static constexpr Era kEras[] = {
      {"r", "令和", 2018}, {"h", "平成", 1988}, {"s", "昭和", 1925}, {"t", "大正", 1911}};
  const Era* era = nullptr;
  for (const Era& candidate : kEras) {
    for (const std::string_view prefix : {candidate.Letter, candidate.Name}) {
      if (text.substr(0, prefix.size()) == prefix) {
        era = &candidate;
        text.remove_prefix(prefix.size());
        break;
      }
    }
    if (era != nullptr) break;
  }
  if (era == nullptr) return std::nullopt;
  // Up to two digits, then one of the separators; "元" is the era's first year.
  const auto number = [&text](std::initializer_list<std::string_view> separators,
                              bool firstYear) -> std::optional<int> {
    int value = 0;
    std::size_t digits = 0;
    if (firstYear && text.substr(0, 3) == "元") {
      value = 1;
      text.remove_prefix(3);
      digits = 1;
    }
    while (digits == 0 || (digits < 2 && !text.empty() && IsDigit(text.front()))) {
      if (text.empty() || !IsDigit(text.front())) return std::nullopt;
      value = value * 10 + (text.front() - '0');
      text.remove_prefix(1);
      ++digits;
    }
    if (separators.size() == 0) return value;
    for (const std::string_view separator : separators) {
      if (text.substr(0, separator.size()) == separator) {
        text.remove_prefix(separator.size());
        return value;
      }
    }
    return std::nullopt;
  };
  const std::optional<int> year = number({".", "/", "-", "年"}, true);
  const std::optional<int> month = year ? number({".", "/", "-", "月"}, false) : std::nullopt;
  const std::optional<int> day = month ? number({}, false) : std::nullopt;
  if (!day || *year < 1) return std::nullopt;
  if (text == "日") text.remove_prefix(text.size());
  if (!text.empty() || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  return ShownDate{era->YearBefore + *year, *month, *day};
}

bool SameDay(const ShownDate& wanted, const std::optional<ShownDate>& date) {
  return date && date->Year != 0 && (wanted.Year == 0 || wanted.Year == date->Year) &&
         wanted.Month == date->Month && wanted.Day == date->Day;
}

// The text as the filter compares it: without blanks of either width, full-width ASCII (U+FF01 to
// U+FF5E) as ASCII, letters in lower case.
std::string Folded(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (text.substr(at, kIdeographicSpace.size()) == kIdeographicSpace) {
      at += kIdeographicSpace.size() - 1;
      continue;
    }
    if (byte == ' ' || byte == '\t') continue;
    // U+FF01 to U+FF5E: EF BC 81 to EF BC BF, EF BD 80 to EF BD 9E.
    if (byte == 0xEF && at + 2 < text.size()) {
      const auto second = static_cast<unsigned char>(text[at + 1]);
      const auto third = static_cast<unsigned char>(text[at + 2]);
      const int code = second == 0xBC && third >= 0x81 && third <= 0xBF   ? third - 0x80 + 0x20
                       : second == 0xBD && third >= 0x80 && third <= 0x9E ? third - 0x80 + 0x60
                                                                          : -1;
      if (code >= 0) {
        folded += static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
        at += 2;
        continue;
      }
    }
    folded += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
  }
  return folded;
}

}  // namespace

std::string IssuedTimeShown(const IssuedStatement& statement) {
  if (const std::shared_ptr<const IssuedRecord>& record = statement.Record) {
    const std::string& at = record->IssuedAt;  // "2026-12-17T20:58:13+09:00", checked when read
    return at.substr(0, 4) + "/" + at.substr(5, 2) + "/" + at.substr(8, 2) + " " + at.substr(11, 5);
  }
  const std::string& at = statement.Entry.IssuedAt;  // "20261217-205813", checked when listed
  return at.substr(0, 4) + "/" + at.substr(4, 2) + "/" + at.substr(6, 2) + " " + at.substr(9, 2) +
         ":" + at.substr(11, 2);
}

bool IssuedStatementMatches(const IssuedStatement& statement, std::string_view filter) {
  const std::string wanted = Folded(filter);
  if (wanted.empty()) return true;
  const IssuedRecord* record = statement.Record.get();
  const std::string shownTime = IssuedTimeShown(statement);
  const std::string& visitDate = record != nullptr ? record->VisitDate : statement.Entry.VisitDate;
  const std::string texts[] = {
      record != nullptr ? record->ChartNumber : statement.Entry.ChartNumber,
      record != nullptr ? record->PatientName : std::string(), visitDate, shownTime};
  for (const std::string& text : texts) {
    if (Folded(text).find(wanted) != std::string::npos) return true;
  }
  std::optional<ShownDate> date = DateOf(wanted);
  if (!date) date = EraDateOf(wanted);
  if (!date) return false;
  return SameDay(*date, DateOf(Folded(visitDate))) ||
         SameDay(*date, DateOf(shownTime.substr(0, 10)));
}

}  // namespace meisaisho
