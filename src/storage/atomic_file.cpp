#include "storage/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

constexpr int kMostLinkHops = 40;
constexpr int kTemporaryNameTries = 100;
constexpr std::time_t kStaleSeconds = 60;

SyncCall syncCall = ::fsync;

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Devices and pipes cannot be flushed to a disk; that is no failure of theirs.
bool SyncWhereItApplies(int descriptor) {
  return syncCall(descriptor) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
}

// Closes the descriptor and gives the errno of the first step that failed, 0 when none did.
int Finish(int descriptor, bool ok) {
  const int error = ok ? 0 : errno;
  const bool closed = ::close(descriptor) == 0;
  if (error != 0) return error;
  return closed ? 0 : errno;
}

// The file a chain of symbolic links ends at, by the links' own texts; the path itself when it is
// no link. A link that leads nowhere ends at the file it names, to be made there.
fs::path FinalTarget(const fs::path& path, int& error) {
  fs::path current = path;
  for (int hops = 0; hops < kMostLinkHops; ++hops) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::error_code failed;
    const fs::path link = fs::read_symlink(current, failed);
    if (failed) {
      error = failed.value();
      return {};
    }
    current = link.is_absolute() ? link : FolderOf(current) / link;
  }
  error = ELOOP;
  return {};
}

AtomicWriteResult WriteDirectly(const fs::path& path, std::string_view bytes) {
  // Without waiting for a reader of a pipe; the writes themselves may wait.
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return {errno};
  const int flags = ::fcntl(descriptor, F_GETFL);
  const bool ok = flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0 &&
                  WriteAll(descriptor, bytes) && SyncWhereItApplies(descriptor);
  return {Finish(descriptor, ok)};
}

AtomicWriteResult WriteInPlace(const fs::path& path, std::string_view bytes) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return {errno};
  const bool ok =
      ::ftruncate(descriptor, 0) == 0 && WriteAll(descriptor, bytes) && syncCall(descriptor) == 0;
  return {Finish(descriptor, ok)};
}

// A write killed between making its temporary file and the rename leaves the file behind; one
// that old is no longer being written.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  const std::time_t now = std::time(nullptr);
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat status {};
    if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    if (now - status.st_mtime > kStaleSeconds) ::unlink(entry.path().c_str());
  }
}

// Makes a new file under a name no other file has; tries again while the name is taken.
int CreateTemporary(const fs::path& folder, const std::string& prefix, fs::path& made) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())
                                                             << 32};
  for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    made = folder / (prefix + suffix);
    const int descriptor =
        ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  errno = EEXIST;
  return -1;
}

// Puts the written temporary file in place under a name no file has; EEXIST when one has it.
int RenameNoReplace(const fs::path& temporary, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without the flag: a new link is made only where no name is.
  if (::link(temporary.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

SyncCall ReplaceSyncCall(SyncCall call) {
  return std::exchange(syncCall, call);
}

std::string TemporaryNamePrefix(const fs::path& file) {
  return file.filename().string() + ".new-";
}

AtomicWriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
  struct stat status {};
  if (options.NeverReplace) {
    if (::lstat(path.c_str(), &status) == 0) return {EEXIST};
    if (errno != ENOENT) return {errno};
  } else if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return WriteDirectly(path, bytes);
  } else if (errno != ENOENT) {
    return {errno};
  }

  int error = 0;
  const fs::path target = options.NeverReplace ? path : FinalTarget(path, error);
  if (error != 0) return {error};
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;

  const fs::path folder = FolderOf(target);
  const std::string prefix = TemporaryNamePrefix(target);
  RemoveStaleTemporaries(folder, prefix);
  fs::path temporary;
  const int descriptor = CreateTemporary(folder, prefix, temporary);
  if (descriptor < 0) {
    const int refused = errno;
    if (options.InPlaceWhenFolderIsClosed && exists && (refused == EACCES || refused == EPERM)) {
      return WriteInPlace(target, bytes);
    }
    return {refused};
  }

  bool ok = true;
  if (exists) {
    // Only root may give a file away; anyone else keeps being its owner, which is no failure,
    // and may still hand it to the old group when a member of it.
    if (::fchown(descriptor, old.st_uid, old.st_gid) != 0) {
      if (errno != EPERM) ok = false;
      // Keeping the group is a courtesy: a file of the writer's own group is no failure either.
      if (::fchown(descriptor, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
    }
    if (!options.Mode) ok = ok && ::fchmod(descriptor, old.st_mode & 07777) == 0;
  }
  if (options.Mode) ok = ok && ::fchmod(descriptor, *options.Mode & 07777) == 0;
  ok = ok && WriteAll(descriptor, bytes) && syncCall(descriptor) == 0;
  error = Finish(descriptor, ok);
  if (error == 0) {
    if (options.NeverReplace)
      error = RenameNoReplace(temporary, target);
    else if (::rename(temporary.c_str(), target.c_str()) != 0)
      error = errno;
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return {error};
  }

  // The rename itself lasts only once the folder is on the disk.
  const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderDescriptor < 0) return {errno};
  return {Finish(folderDescriptor, SyncWhereItApplies(folderDescriptor))};
}

}  // namespace meisaisho
