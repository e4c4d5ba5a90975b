#include "storage/archive_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "storage/atomic_file.h"
#include "text/digits.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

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

// Calls visit(entry) for each folder entry; an archive counts many thousand files, so the
// entries are read as they stand, without a path or a status of their own. A folder that is not
// there holds nothing; one that cannot be read is kept in `unread`, the first such only.
template <typename Visit>
void ForEachInFolder(const fs::path& folder, UnreadFolder& unread, Visit visit) {
  const auto keep = [&](int error) {
    if (unread.Error == 0) unread = {folder, error};
  };
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) {
    if (errno != ENOENT) keep(errno);
    return;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) break;
    visit(*entry);
  }
  if (errno != 0) keep(errno);
  ::closedir(listing);
}

// The folders under `folder` whose names are `width` digits.
std::vector<fs::path> NumberedFolders(const fs::path& folder, std::size_t width,
                                      UnreadFolder& unread) {
  std::vector<fs::path> found;
  ForEachInFolder(folder, unread, [&](const dirent& entry) {
    const std::string_view name = entry.d_name;
    if (name.size() == width && AllDigits(name) && IsFolder(folder, entry))
      found.push_back(folder / name);
  });
  return found;
}

// Whether anyone may write to the folder and take another's files away or put their own in
// their place: the sticky bit (/tmp) keeps each one's files their own.
bool OpenToAll(const struct stat& folder) {
  return S_ISDIR(folder.st_mode) && (folder.st_mode & S_IWOTH) != 0 &&
         (folder.st_mode & S_ISVTX) == 0;
}

// Whether the clinic shares the folder between its accounts: group write or setgid. A folder
// anyone may write to is no group's to share.
bool IsGroupShared(const struct stat& folder) {
  if ((folder.st_mode & S_IWOTH) != 0) return false;
  return (folder.st_mode & (S_IWGRP | S_ISGID)) != 0;
}

}  // namespace

fs::path MonthFolder(const fs::path& archive, int year, int month) {
  return archive / std::to_string(year) / TwoDigits(month);
}

fs::path FolderOpenToAll(const fs::path& archive) {
  std::error_code error;
  fs::path whole = fs::absolute(archive, error);
  if (error) whole = archive;
  whole = whole.lexically_normal();
  // As written, and where its links lead: a link's own folder open to all lets the link be
  // replaced as much as the folder it leads to.
  fs::path resolved = fs::weakly_canonical(whole, error);
  for (const fs::path& path : {whole, error ? whole : resolved}) {
    for (fs::path folder = path;; folder = folder.parent_path()) {
      struct stat status {};
      if (::stat(folder.c_str(), &status) == 0 && OpenToAll(status)) return folder;
      if (folder == folder.parent_path() || folder.parent_path().empty()) break;
    }
  }
  return {};
}

// The umask of whoever files first plays no part in the modes.
int MakeArchiveFolders(const fs::path& folder, bool alwaysPrivate) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) == 0) {
    if (!S_ISDIR(status.st_mode)) return ENOTDIR;
    return OpenToAll(status) ? kFolderOpenToAll : 0;
  }
  if (errno != ENOENT) return errno;
  const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
  if (parent != folder) {
    if (const int error = MakeArchiveFolders(parent, alwaysPrivate); error != 0) return error;
  }
  struct stat above {};
  if (::stat(parent.c_str(), &above) != 0) return errno;
  // The folder above, were it open to all, was refused by the call that made or found it.
  const bool shared = !alwaysPrivate && IsGroupShared(above);
  const mode_t mode = shared ? 0700 | (above.st_mode & (S_ISGID | S_ISVTX | S_IRWXG)) : 0700;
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

mode_t ArchiveFileMode(const ArchiveFolder& archive, const fs::path& folder) {
  struct stat status {};
  if (archive.Private || ::stat(folder.c_str(), &status) != 0 || !IsGroupShared(status))
    return 0600;
  return 0600 | (status.st_mode & (S_IRGRP | S_IWGRP));
}

ArchivedFile FileInArchive(const ArchiveFolder& archive, const fs::path& folder,
                           const std::function<std::string(int number)>& nameOf,
                           std::string_view pdf, std::string_view record) {
  if (const int error = MakeArchiveFolders(folder, archive.Private); error != 0)
    return {folder, error, {}};
  AtomicWriteOptions options;
  options.NeverReplace = true;
  options.Mode = ArchiveFileMode(archive, folder);
  for (int number = 1; number <= kMostNumberedNames; ++number) {
    const std::string name = nameOf(number);
    const fs::path file = folder / (name + std::string(kArchivedPdfSuffix));
    if (record.empty()) {
      const AtomicWriteResult written = WriteFileAtomically(file, pdf, options);
      if (written.Error != EEXIST) return {file, written.Error, {}};
      continue;
    }
    // A PDF of the name filed before records were kept would seem to have this record.
    struct stat status {};
    if (::lstat(file.c_str(), &status) == 0) continue;
    const fs::path recordFile = folder / (name + std::string(kArchivedRecordSuffix));
    const AtomicWriteResult recorded = WriteFileAtomically(recordFile, record, options);
    if (recorded.Error == EEXIST) continue;
    if (!recorded) return {recordFile, recorded.Error, {}};
    const AtomicWriteResult written = WriteFileAtomically(file, pdf, options);
    if (written) return {file, 0, recordFile};
    // The statement went out: its record stays as the owner of its number.
    if (written.Error != EEXIST) return {file, written.Error, recordFile};
    ::unlink(recordFile.c_str());
  }
  return {folder / (nameOf(1) + std::string(kArchivedPdfSuffix)), EEXIST, {}};
}

UnreadFolder ForEachArchivedFile(
    const fs::path& archive, std::string_view firstMonth,
    const std::function<void(const fs::path& month, std::string_view name, bool record)>& file,
    const std::function<void()>& monthDone) {
  UnreadFolder unread;
  const std::string_view firstYear = firstMonth.substr(0, 4);
  for (const fs::path& year : NumberedFolders(archive, 4, unread)) {
    const std::string yearName = year.filename().string();
    if (yearName < firstYear) continue;
    for (const fs::path& month : NumberedFolders(year, 2, unread)) {
      if (yearName + month.filename().string() < firstMonth) continue;
      ForEachInFolder(month, unread, [&](const dirent& entry) {
        const std::string_view name = entry.d_name;
        const bool record = name.ends_with(kArchivedRecordSuffix);
        if ((record || name.ends_with(kArchivedPdfSuffix)) && IsRegularFile(month, entry))
          file(month, name, record);
      });
      monthDone();
    }
  }
  return unread;
}

int RemoveLeftoverTemporaries(const fs::path& archive, std::time_t now) {
  int removed = 0;
  UnreadFolder unread;  // a folder that cannot be read holds nothing to remove
  const auto sweep = [&](const fs::path& folder) {
    ForEachInFolder(folder, unread, [&](const dirent& entry) {
      const std::string_view name = entry.d_name;
      if (name.find(".new-") == std::string_view::npos) return;
      const fs::path file = folder / name;
      struct stat status {};
      if (::lstat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return;
      if (now - status.st_mtime < kLeftoverAge) return;
      if (::unlink(file.c_str()) == 0) ++removed;
    });
  };
  sweep(archive);
  for (const fs::path& year : NumberedFolders(archive, 4, unread)) {
    for (const fs::path& month : NumberedFolders(year, 2, unread))
      sweep(month);
  }
  return removed;
}

ArchiveLock::ArchiveLock(const ArchiveFolder& archive, std::chrono::milliseconds wait) {
  if ((error_ = MakeArchiveFolders(archive.Folder, archive.Private)) != 0) return;
  const fs::path file = archive.Folder / kArchiveLockFile;
  descriptor_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor_ >= 0) {
    // Whoever makes it first gives it the archive's mode, so every account of a shared archive
    // can take the lock after.
    if (::fchmod(descriptor_, ArchiveFileMode(archive, archive.Folder)) != 0) {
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
  // Asked again and again rather than waited for: flock itself waits without end.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  auto pause = std::chrono::milliseconds(5);
  while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      error_ = errno;
      return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      error_ = EWOULDBLOCK;
      return;
    }
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(100));
  }
}

ArchiveLock::~ArchiveLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace meisaisho
