#pragma once

#include <sys/types.h>

#include <cerrno>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace meisaisho {

// The folder of an archive of issued statements, as its files are made in it. A private archive's
// folders made for statements are the user's alone (0700) and so are their files (0600), whatever
// the umask. One that is not private may be the clinic's shared folder (group write or setgid): a
// folder made under a shared folder takes its group and the group's bits of its mode, and a file
// filed in one the group's read and write bits, never any bit for other accounts (2775 gives
// folders 2770 and files 0660); under a folder that is not shared, all stays the user's. A folder
// that anyone may write to without the sticky bit is no place for an archive (FolderOpenToAll).
struct ArchiveFolder {
  std::filesystem::path Folder;
  bool Private = false;
};

// A statement's PDF, and the record filed beside it under the same name.
inline constexpr std::string_view kArchivedPdfSuffix = ".pdf";
inline constexpr std::string_view kArchivedRecordSuffix = ".json";

// The archive's folder of one month: "YYYY/MM" under the archive.
std::filesystem::path MonthFolder(const std::filesystem::path& archive, int year, int month);

// The error of a writer of the archive whose folder, or the one a folder would be made in, anyone
// may write to without the sticky bit keeping each one's files: anyone could replace the records
// there. No errno has this value.
inline constexpr int kFolderOpenToAll = -1;

// The first folder that anyone may write to without the sticky bit, of the archive's folder (or,
// while it is not made yet, the nearest one above it that is there) and every folder above it,
// links followed; empty when there is none. Anyone could put records of their own in its place.
std::filesystem::path FolderOpenToAll(const std::filesystem::path& archive);

// Makes the folder and those above it that are missing, with the archive's modes: each new folder
// is the user's alone (0700), or, under a shared folder and unless the archive is private, takes
// the group of the folder above it and that folder's group, setgid and sticky bits (never any bit
// for other accounts). A folder another writer made meanwhile counts as made. 0, or the errno of
// what failed; kFolderOpenToAll when the folder, or the one it would be made in, is open to all.
int MakeArchiveFolders(const std::filesystem::path& folder, bool alwaysPrivate);

// The mode of a file filed in a folder of the archive: the user's alone (0600), or in a shared
// folder of an archive that is not private, the user's and the group's read and write bits as the
// folder gives them to its group (2770 gives 0660, 2750 0640).
mode_t ArchiveFileMode(const ArchiveFolder& archive, const std::filesystem::path& folder);

// The file an archived statement went to, or the errno of what failed.
struct ArchivedFile {
  std::filesystem::path Path;
  int Error = 0;
  std::filesystem::path Record;  // the record beside it, when one was given and filed
};

// How many numbered names one statement may try before its filing gives up.
inline constexpr int kMostNumberedNames = 1000;

// Files a statement's PDF in `folder` of the archive (made as MakeArchiveFolders makes it), under
// the first of the names nameOf(1), nameOf(2)... (up to kMostNumberedNames, without the suffix)
// that no file has, with the archive's file mode. The file is written whole or not at all and
// never over another. A record, when given, is filed first under the same name, so that no PDF
// ever stands without its record; a name whose PDF is there is passed over even when its record
// is not. When the PDF cannot be placed (a full disk), the record stays and is returned with the
// error: the statement went out, and its record keeps its number. Only a PDF of the same name
// that appeared meanwhile takes the record away again and the next name is tried. When every name
// is taken, the error is EEXIST with the first name's PDF as the path.
ArchivedFile FileInArchive(const ArchiveFolder& archive, const std::filesystem::path& folder,
                           const std::function<std::string(int number)>& nameOf,
                           std::string_view pdf, std::string_view record = {});

// The first folder of the archive that could not be read (no permission, no folder, a read
// error) with its errno; Error is 0 when every folder was read.
struct UnreadFolder {
  std::filesystem::path Folder;
  int Error = 0;
};

// Calls file(month, name, record) for each regular file (links followed) whose name ends in
// kArchivedPdfSuffix or, with `record` true, kArchivedRecordSuffix, in the archive's month folders
// (a folder of four digits holding folders of two), and monthDone() after each month folder. The
// months before firstMonth ("YYYYMM") are not read, none when it is empty. The folders come as
// the file system lists them. An archive that does not exist yet holds nothing and is no error; a
// folder that cannot be read is passed over and the first such said, the others read all the same.
// An archive counts many thousand files: `name` is a view of the folder's own entry, valid only
// for the call.
UnreadFolder ForEachArchivedFile(
    const std::filesystem::path& archive, std::string_view firstMonth,
    const std::function<void(const std::filesystem::path& month, std::string_view name,
                             bool record)>& file,
    const std::function<void()>& monthDone);

// How long an issuer waits for another program's hold on the archive before it gives up.
inline constexpr std::chrono::milliseconds kArchiveLockWait{30'000};

// An exclusive hold on the archive (flock on its lock file, made with the archive's file mode)
// while it lives: writers that hold it one after another each see what the ones before filed.
// Error is the errno of what failed, the archive's folder made first; a hold that another
// process kept longer than `wait` is EWOULDBLOCK (Busy), so a program that hangs with the lock
// cannot hold every print up for ever.
class ArchiveLock {
 public:
  explicit ArchiveLock(const ArchiveFolder& archive,
                       std::chrono::milliseconds wait = kArchiveLockWait);
  ~ArchiveLock();
  ArchiveLock(const ArchiveLock&) = delete;
  ArchiveLock& operator=(const ArchiveLock&) = delete;

  int Error() const { return error_; }
  bool Busy() const { return error_ == EWOULDBLOCK; }
  explicit operator bool() const { return error_ == 0; }

 private:
  int descriptor_ = -1;
  int error_ = 0;
};

// The lock file in the archive's folder.
inline constexpr const char* kArchiveLockFile = ".lock";

// A temporary file that a write killed before its rename left behind is this old, or older, when
// no writer can still be at it.
inline constexpr std::time_t kLeftoverAge = 60 * 60;

// Removes the temporary files ("<name>.new-<random>", WriteFileAtomically) in the archive's own
// folder and its month folders whose last change is kLeftoverAge or more before `now`; younger
// ones may be a writer's that does not hold the lock. Meant for a holder of the ArchiveLock.
// Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& archive, std::time_t now);

}  // namespace meisaisho
