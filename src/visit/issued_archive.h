#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/archive_files.h"
#include "visit/issued_record.h"

namespace meisaisho {

// The program's own settings file in the work folder, optional. Its one key so far:
// "archive=FOLDER" (the key in any case, the folder in quotes or not), where issued statements are
// kept; a relative folder counts from the work folder, the last such line holds. Lines starting
// with ";" or "#" and "[sections]" are passed over. UTF-8.
inline constexpr const char* kOwnSettingsFile = "meisaisho.ini";

// Where issued statements are kept, or why they cannot be. The user's own data
// folder is private throughout, as XDG's rules for a user's data folder ask; a folder that
// meisaisho.ini names may be the clinic's shared one (ArchiveFolder tells the modes). With an
// Error, Folder is empty unless the folder is known but refused.
struct ArchiveLocation : ArchiveFolder {
  std::string Error;
};

// The archive of the work folder: "archive=" of its meisaisho.ini, else
// $XDG_DATA_HOME/meisaisho/issued, else ~/.local/share/meisaisho/issued. Each statement goes into
// the archive's YYYY/MM folder of the day it was issued. A meisaisho.ini that cannot be read
// (ReadSettingsFile) or an archive= that names no usable folder (blank, not UTF-8) is an Error,
// never the user's own folder in its place; so is an archive in, or under, a folder that anyone
// may write to (FolderOpenToAll), which the Error names, saying what to do.
ArchiveLocation FindArchive(const std::filesystem::path& workFolder);

// Whether the path names the archive's folder or anything in it, by any spelling: "." and ".."
// resolved and links followed as far as they exist. Nothing but the issuing path writes there.
bool LiesInArchive(const std::filesystem::path& path, const std::filesystem::path& archive);

// Why a PDF file that lies in the archive is not written, naming both and saying what to do.
std::string PdfInArchiveMessage(const std::filesystem::path& file,
                                const std::filesystem::path& archive);

// One issued statement, as its file's name tells it.
struct IssuedEntry {
  std::string IssuedAt;     // "YYYYMMDD-HHMMSS", "-2", "-3"... after it for more in one second
  std::string ChartNumber;  // as the file name holds it (FileNamePart)
  std::string VisitDate;    // as the file name holds it (FileNamePart)
  bool Reissue = false;
  // The file. A plain string: an archive lists many thousand entries, and a path object keeps
  // every component of itself besides.
  std::string Path;
  // The record filed beside it: the same name with ".json" for ".pdf"; empty when there is none
  // (statements archived before records were kept).
  std::string Record;
};

// A chart number or visit date, in UTF-8, as its part of a file name: UTF-8, a byte that starts no
// character as U+FFFD, every character a file name cannot hold or that would blur the name's parts
// ("/", "\", ":", "*", "?", '"', "<", ">", "|", "_", blanks and control characters) as "-", at most
// 64 bytes of whole characters, and "-" for an empty text.
std::string FileNamePart(std::string_view utf8);

// A visit as archived files' names give it: its chart number and visit date, each as FileNamePart.
struct VisitKey {
  std::string ChartNumber;
  std::string VisitDate;
};
VisitKey KeyOfVisit(std::string_view chartNumber, std::string_view visitDate);

// The archive's statements as far as its folders could be read.
struct IssuedListing {
  std::vector<IssuedEntry> Entries;
  // The first folder of the archive that could not be read (no permission, no folder, a read
  // error) and why ("発行した明細書の保存先 <folder> を読めません: <reason>"); empty
  // when every folder was read. The entries of the folders that were read are listed all the same.
  std::string Error;
  // Records whose PDF is not beside them (Path empty, Record set), in the same order.
  std::vector<IssuedEntry> LoneRecords;
};

// The archive's statements under its YYYY/MM folders, oldest first by their names, of the visit
// alone when one is given (by the names' labels); other files are passed over. An archive that
// does not exist yet holds none, and says no error.
IssuedListing ListIssued(const std::filesystem::path& archive,
                         const std::optional<VisitKey>& visit = std::nullopt);

// A visit as the document holds it: its chart number and visit date.
struct VisitNames {
  std::string ChartNumber;
  std::string VisitDate;
};

// One archived statement with its record, when it has one that could be read. A record whose
// PDF is missing (its print's copy could not be filed, or the filing was cut off) is a statement
// too, with an empty Entry.Path: it owns its issue number all the same.
struct IssuedStatement {
  IssuedEntry Entry;
  // Shared, not held: most statements of a large archive may have none, and a record is large.
  std::shared_ptr<const IssuedRecord> Record;
  bool RecordUnreadable = false;  // a record is there but could not be read or is no record
  std::string RecordError;        // why, naming the record (UTF-8), when RecordUnreadable
};

// The archive's statements with their records, oldest first by the time of issue as an instant
// (a record's issuedAt; the local time of the name without one).
struct IssuedStatements {
  std::vector<IssuedStatement> Statements;
  std::string Error;  // as IssuedListing's
};

// The archive's statements, of the visit alone when one is given: a statement with a record is
// the visit's when the record's chart number and visit date are exactly the visit's; one without a
// record, or with one that cannot be read, when its name's labels are (KeyOfVisit). Only the
// records whose names carry the visit's labels are read, so a visit's check stays quick in an
// archive of many thousand statements.
IssuedStatements ReadIssued(const std::filesystem::path& archive,
                            const std::optional<VisitNames>& visit = std::nullopt);

// Whether the archive holds a statement of a visit, or why that cannot be known.
struct VisitHeld {
  bool Held = false;
  // The issues of the visit it holds: every PDF and every record, a record without its PDF
  // included, and never fewer than the highest issue number a record of the visit holds.
  int Issues = 0;
  std::string Error;  // as IssuedListing's; Held is false then and tells nothing
};

// Whether the archive holds a statement of this chart number and visit date, as
// ReadIssued tells it; never when either is empty. An archive folder that cannot be read is said
// in Error. The next issue of the visit is number Issues + 1.
VisitHeld HoldsVisit(const std::filesystem::path& archive, std::string_view chartNumber,
                     std::string_view visitDate);

// Files one issued statement's PDF in the archive's folder of the local day `issued`, as
// "YYYYMMDD-HHMMSS_<chart number>_<visit date>.pdf", "_再発行" before ".pdf" for a reissue. The
// file is written whole or not at all and never over another: a second statement of the same
// second gets "-2" after the time, a third "-3", and so on. A record, when given, is filed first
// under the same name with ".json", so that no PDF ever stands without its record; when the PDF
// then cannot be placed, the record is taken away again (FileInArchive). Issuers that hold the
// ArchiveLock one after another number a visit's issues 1, 2, 3... and each sees the statements
// the others filed. When the PDF cannot be placed the record stays (Record set beside the Error).
ArchivedFile ArchiveIssued(const ArchiveLocation& archive, std::time_t issued,
                           std::string_view chartNumber, std::string_view visitDate, bool reissue,
                           std::string_view pdf, std::string_view record = {});

// Replaces a record the caller filed and still holds the lock for (a PDF that could not be filed
// is said in it), with the archive's file mode. 0, or the errno of what failed.
int ReplaceRecord(const ArchiveLocation& archive, const std::filesystem::path& record,
                  std::string_view bytes);

// A record's path under the archive, as a ChainLink names it: "YYYY/MM/<name>.json".
std::string ArchivePathOf(const std::filesystem::path& record);

// The file a ChainLink's path names in the archive; empty for a path that is no record's place
// under it (absolute, "..", another shape).
std::filesystem::path RecordAtArchivePath(const std::filesystem::path& archive,
                                          std::string_view path);

// The archive's newest record by the order of issue its names give (the names' times, then their
// numbers), which under the lock is the record filed last: the one the next record links to.
// Empty when the archive holds none; Error as IssuedListing's.
struct NewestRecord {
  std::filesystem::path File;
  std::string Error;
};
NewestRecord FindNewestRecord(const std::filesystem::path& archive);

// The archive's own note of its newest record, kept beside the lock: the link a record filed
// after it would hold. It vouches for the newest record, which no later record vouches for yet.
inline constexpr const char* kNewestRecordFile = ".newest-record";

// Writes the note, whole or not at all; 0, or the errno of what failed.
int WriteNewestRecordNote(const ArchiveLocation& archive, const ChainLink& newest);

// The note as written; nothing when there is none or it is no note.
std::optional<ChainLink> ReadNewestRecordNote(const std::filesystem::path& archive);

// One line of the archive's list (UTF-8), apart by tabs: the date and time of issue, chart
// number, patient name, visit date, "発行" or "再発行 (n)" (n the issue's number), the billed
// amount, where the statement went (DestinationShown) and the PDF's path, or for a record without
// its PDF "PDFなし (<the record's path>)"; every value OnOneLine. Without a record the name gives
// the time, chart number and visit date (as its labels) and "発行" or "再発行", and the patient
// name, the billed amount and the destination are empty.
std::string IssuedLine(const IssuedStatement& statement);
std::string IssuedLine(const IssuedEntry& entry);

// The time of issue as the window shows it, one way for every statement: "2026/12/17 20:58", the
// local time of the issuing machine as its record or, without one, its file's name holds it.
std::string IssuedTimeShown(const IssuedStatement& statement);

// Whether a statement is one the staff look for with the filter text: its chart number, patient
// name, visit date or time of issue holds the text, compared without blanks of either width, with
// full-width digits and letters as ASCII and letters in any case; or the text is a date,
// "2026/12/14", "2026-12-14", "20261214", of any year "12/14", or of a Japanese era "R8.12.14",
// "R08/12/14", "令和8年12月14日" or "H31.4.30", and it is the visit's date or the day of issue. An
// empty text finds every statement.
bool IssuedStatementMatches(const IssuedStatement& statement, std::string_view filter);

// The reissue mark on the statement and in its archived file's name (UTF-8).
inline constexpr const char* kReissueMark = "再発行";

}  // namespace meisaisho
