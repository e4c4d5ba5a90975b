#include "visit/issued_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

#include "storage/atomic_file.h"
#include "storage/file_bytes.h"
#include "text/cp932.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kLongestNamePart = 64;
constexpr int kMostInOneSecond = 1000;
constexpr std::string_view kPdfSuffix = ".pdf";
constexpr std::string_view kRecordSuffix = ".json";
constexpr std::string_view kReissueSuffix = "_\xE5\x86\x8D\xE7\x99\xBA\xE8\xA1\x8C";  // _再発行
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";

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

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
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

// An archived PDF's name, or with kRecordSuffix its record's.
bool ParseEntryName(std::string_view name, EntryName& entry, std::string_view suffix = kPdfSuffix) {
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

// Whether a folder entry is a regular file; links are followed.
bool IsRegularFile(const fs::path& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat status {};
  return ::stat((folder / entry.d_name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFolder(const fs::path& folder, const dirent& entry) {
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat status {};
  return ::stat((folder / entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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

// Calls visit(entry) for each folder entry; an archive counts many thousand files, so the
// entries are read as they stand, without a path or a status of their own. A folder that is not
// there holds nothing; one that cannot be read is said in `error`, the first such only.
template <typename Visit>
void ForEachInFolder(const fs::path& folder, std::string& error, Visit visit) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    if (errno != ENOENT && error.empty()) error = UnreadableFolder(folder, errno);
    return;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) break;
    visit(*entry);
  }
  if (errno != 0 && error.empty()) error = UnreadableFolder(folder, errno);
  ::closedir(listing);
}

// The folders under `folder` whose names are `width` digits.
std::vector<fs::path> NumberedFolders(const fs::path& folder, std::size_t width,
                                      std::string& error) {
  std::vector<fs::path> found;
  ForEachInFolder(folder, error, [&](const dirent& entry) {
    const std::string_view name = entry.d_name;
    if (name.size() == width && AllDigits(name) && IsFolder(folder, entry))
      found.push_back(folder / name);
  });
  return found;
}

// Whether the clinic shares the folder between its accounts: group write or setgid. A folder
// anyone may write to and that keeps each one's files (/tmp) is no one's to share.
bool IsGroupShared(const struct stat& folder) {
  if ((folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0) return false;
  return (folder.st_mode & (S_IWGRP | S_ISGID)) != 0;
}

// Makes the folder and those above it that are missing. Each new folder is the user's alone
// (0700), or, under a shared folder and unless the archive is private, takes the mode and group of
// the folder above it; the umask of whoever files first plays no part. A folder another writer
// made meanwhile counts as made.
int MakeFolders(const fs::path& folder, bool alwaysPrivate) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0) return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  if (errno != ENOENT) return errno;
  const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  if (parent != folder) {
    if (const int error = MakeFolders(parent, alwaysPrivate); error != 0) return error;
  }
  struct stat above {};
  if (::stat(parent.c_str(), &above) != 0) return errno;
  const bool shared = !alwaysPrivate && IsGroupShared(above);
  const mode_t mode = shared ? above.st_mode & 07777 : 0700;
  if (::mkdir(folder.c_str(), mode & 0777) != 0) {
    if (errno != EEXIST) return errno;
    if (::stat(folder.c_str(), &status) != 0) return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
  }
  // Only the group's members may hand the folder to the group; anyone else's folder stays theirs.
  if (shared && ::chown(folder.c_str(), static_cast<uid_t>(-1), above.st_gid) != 0 &&
      errno != EPERM)
    return errno;
  // After the chown, which may clear setgid; mkdir took the umask's bits away.
  if (::chmod(folder.c_str(), mode) != 0) return errno;
  return 0;
}

// The mode of a statement filed in the folder: the user's alone (0600), or in a shared folder of
// an archive that is not private, the folder's own read and write bits.
mode_t FileModeIn(const ArchiveLocation& location, const fs::path& folder) {
  struct stat status {};
  if (location.Private || ::stat(folder.c_str(), &status) != 0 || !IsGroupShared(status))
    return 0600;
  return status.st_mode & 0666;
}

std::string TwoDigits(int value) {
  const char digits[] = {static_cast<char>('0' + value / 10 % 10),
                         static_cast<char>('0' + value % 10), '\0'};
  return digits;
}

}  // namespace

ArchiveLocation FindArchive(const fs::path& workFolder) {
  const SettingsFileRead settings = ReadSettingsFile(workFolder / kOwnSettingsFile);
  if (!settings.Error.empty()) return {{}, settings.Error};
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
      return {home, {}};
    }
    const fs::path folder(*named);
    return {folder.is_absolute() ? folder : workFolder / folder, {}};
  }
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome != nullptr && *dataHome == '/')
    return {fs::path(dataHome) / "meisaisho/issued", {}, true};
  fs::path folder = HomeOf(".local/share/meisaisho/issued");
  if (folder.empty())
    return {{}, "発行した明細書の保存先が決まりません (HOME も XDG_DATA_HOME もありません)"};
  return {folder, {}, true};
}

std::string FileNamePart(std::string_view text) {
  const std::string utf8 = ValidUtf8(text);
  std::string part;
  for (std::size_t at = 0; at < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = std::string_view(utf8).substr(at, length);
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
  const std::string firstMonth = visit ? FirstMonthOfIssues(visit->VisitDate) : std::string();
  for (const fs::path& year : NumberedFolders(archive, 4, listing.Error)) {
    const std::string yearName = year.filename().string();
    if (yearName < firstMonth.substr(0, 4)) continue;
    for (const fs::path& month : NumberedFolders(year, 2, listing.Error)) {
      if (yearName + month.filename().string() < firstMonth) continue;
      const std::size_t monthStart = entries.size();
      records.clear();
      ForEachInFolder(month, listing.Error, [&](const dirent& entry) {
        const std::string_view file = entry.d_name;
        const bool record = file.ends_with(kRecordSuffix);
        EntryName name;
        if (!ParseEntryName(file, name, record ? kRecordSuffix : kPdfSuffix) ||
            !IsRegularFile(month, entry))
          return;
        if (visit && (name.ChartNumber != visit->ChartNumber || name.VisitDate != visit->VisitDate))
          return;
        (record ? records : entries)
            .push_back({std::string(name.IssuedAt),
                        std::string(name.ChartNumber),
                        std::string(name.VisitDate),
                        name.Reissue,
                        (month / file).string(),
                        {}});
      });
      // Each PDF with the record of its name; the records left over stand alone.
      std::sort(records.begin(), records.end(),
                [](const IssuedEntry& a, const IssuedEntry& b) { return a.Path < b.Path; });
      std::vector<bool> paired(records.size(), false);
      for (std::size_t at = monthStart; at < entries.size(); ++at) {
        IssuedEntry& pdf = entries[at];
        const std::string recordPath =
            pdf.Path.substr(0, pdf.Path.size() - kPdfSuffix.size()) + std::string(kRecordSuffix);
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
    }
  }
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
  // A record that cannot be read leaves the statement to its name, as before records were kept.
  const auto withRecord = [&](IssuedEntry entry, std::vector<IssuedStatement>& into) {
    IssuedStatement statement;
    if (!entry.Record.empty()) {
      std::optional<std::string> bytes = ReadFileBytes(entry.Record);
      std::optional<IssuedRecord> record =
          bytes ? ParseIssuedRecord(std::move(*bytes)) : std::nullopt;
      if (record) statement.Record = std::make_shared<const IssuedRecord>(std::move(*record));
      statement.RecordUnreadable = !statement.Record;
    }
    if (visit && statement.Record &&
        (statement.Record->ChartNumber != chartNumber || statement.Record->VisitDate != visitDate))
      return;
    statement.Entry = std::move(entry);
    into.push_back(std::move(statement));
  };
  read.Statements.reserve(listing.Entries.size());
  for (IssuedEntry& entry : listing.Entries)
    withRecord(std::move(entry), read.Statements);
  for (IssuedEntry& entry : listing.LoneRecords)
    withRecord(std::move(entry), read.LoneRecords);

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
  for (std::vector<IssuedStatement>* statements : {&read.Statements, &read.LoneRecords}) {
    std::vector<std::pair<long long, std::size_t>> order;
    order.reserve(statements->size());
    for (std::size_t at = 0; at < statements->size(); ++at)
      order.emplace_back(instantOf((*statements)[at]), at);
    // Stable: within a second the names' order (their numbers) holds.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<IssuedStatement> sorted;
    sorted.reserve(statements->size());
    for (const auto& [instant, at] : order)
      sorted.push_back(std::move((*statements)[at]));
    *statements = std::move(sorted);
  }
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
  const int issues = static_cast<int>(read.Statements.size());
  return {issues > 0, issues, {}};
}

ArchivedFile ArchiveIssued(const ArchiveLocation& location, std::time_t issued,
                           std::string_view chartNumber, std::string_view visitDate, bool reissue,
                           std::string_view pdf, std::string_view record) {
  std::tm local{};
  if (::localtime_r(&issued, &local) == nullptr) return {{}, EINVAL, {}};
  const std::string year = std::to_string(local.tm_year + 1900);
  const fs::path folder = location.Folder / year / TwoDigits(local.tm_mon + 1);
  if (const int error = MakeFolders(folder, location.Private); error != 0)
    return {folder, error, {}};

  const std::string stamp = year + TwoDigits(local.tm_mon + 1) + TwoDigits(local.tm_mday) + "-" +
                            TwoDigits(local.tm_hour) + TwoDigits(local.tm_min) +
                            TwoDigits(local.tm_sec);
  const std::string rest = "_" + FileNamePart(chartNumber) + "_" + FileNamePart(visitDate) +
                           (reissue ? std::string(kReissueSuffix) : std::string());
  AtomicWriteOptions options;
  options.NeverReplace = true;
  options.Mode = FileModeIn(location, folder);
  for (int number = 1; number <= kMostInOneSecond; ++number) {
    const std::string name =
        stamp + (number > 1 ? "-" + std::to_string(number) : std::string()) + rest;
    const fs::path file = folder / (name + std::string(kPdfSuffix));
    if (record.empty()) {
      const AtomicWriteResult written = WriteFileAtomically(file, pdf, options);
      if (written.Error != EEXIST) return {file, written.Error, {}};
      continue;
    }
    // A PDF of the name filed before records were kept would seem to have this record.
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0) continue;
    const fs::path recordFile = folder / (name + std::string(kRecordSuffix));
    const AtomicWriteResult recorded = WriteFileAtomically(recordFile, record, options);
    if (recorded.Error == EEXIST) continue;
    if (!recorded) return {recordFile, recorded.Error, {}};
    const AtomicWriteResult written = WriteFileAtomically(file, pdf, options);
    if (written) return {file, 0, recordFile};
    ::unlink(recordFile.c_str());
    if (written.Error != EEXIST) return {file, written.Error, {}};
  }
  return {folder / (stamp + rest + std::string(kPdfSuffix)), EEXIST, {}};
}

ArchiveLock::ArchiveLock(const ArchiveLocation& location) {
  if ((error_ = MakeFolders(location.Folder, location.Private)) != 0) return;
  const fs::path file = location.Folder / kArchiveLockFile;
  descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor_ >= 0) {
    // Whoever makes it first gives it the archive's mode, so every account of a shared archive
    // can take the lock after.
    if (::fchmod(descriptor_, FileModeIn(location, location.Folder)) != 0) {
      error_ = errno;
      return;
    }
  } else if (errno == EEXIST) {
    descriptor_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor_ < 0 && errno == EACCES)
      descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  }
  if (descriptor_ < 0) {
    error_ = errno;
    return;
  }
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      error_ = errno;
      return;
    }
  }
}

ArchiveLock::~ArchiveLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

std::string IssuedLine(const IssuedEntry& entry) {
  return IssuedLine(IssuedStatement{entry, nullptr, false});
}

std::string IssuedLine(const IssuedStatement& statement) {
  const IssuedEntry& entry = statement.Entry;
  constexpr std::string_view kIssue = "\xE7\x99\xBA\xE8\xA1\x8C";  // 発行
  std::string line;
  if (const std::shared_ptr<const IssuedRecord>& record = statement.Record) {
    const std::string& at = record->IssuedAt;  // checked as ISO 8601 when read
    line = at.substr(0, 10) + " " + at.substr(11, 8);
    line += "\t" + OnOneLine(record->ChartNumber) + "\t" + OnOneLine(record->PatientName) + "\t" +
            OnOneLine(record->VisitDate) + "\t";
    line += record->Issue <= 1
                ? std::string(kIssue)
                : std::string(kReissueMark) + " (" + std::to_string(record->Issue) + ")";
    line += "\t" + OnOneLine(record->BilledAmount);
  } else {
    const std::string& at = entry.IssuedAt;
    line = at.substr(0, 4) + "-" + at.substr(4, 2) + "-" + at.substr(6, 2) + " " + at.substr(9, 2) +
           ":" + at.substr(11, 2) + ":" + at.substr(13, 2);
    line += "\t" + OnOneLine(entry.ChartNumber) + "\t\t" + OnOneLine(entry.VisitDate) + "\t";
    line += entry.Reissue ? std::string(kReissueMark) : std::string(kIssue);
    line += "\t";
  }
  line += "\t" + OnOneLine(entry.Path.empty() ? entry.Record : entry.Path);
  return line;
}

}  // namespace meisaisho
