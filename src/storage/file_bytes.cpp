#include "storage/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/atomic_file.h"

namespace meisaisho {
namespace {

FileStamp StampFrom(const struct stat& status) {
  FileStamp stamp;
  stamp.Device = static_cast<std::uint64_t>(status.st_dev);
  stamp.Inode = static_cast<std::uint64_t>(status.st_ino);
  stamp.Size = static_cast<std::uint64_t>(status.st_size);
  stamp.ModifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
  stamp.ModifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
  return stamp;
}

// Reads up to `most` bytes, and one more to tell that there were more; false on a read error.
bool ReadUpTo(int descriptor, std::uint64_t most, std::string& bytes) {
  char buffer[65536];
  while (bytes.size() <= most) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      return false;
    }
  }
  return true;
}

// A read, and when it failed, the errno of the step that failed or the type of what was there.
struct RegularFileRead {
  HostFileRead Read;
  int Error = 0;
  mode_t Type = S_IFREG;
};

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t largest) {
  RegularFileRead result;
  HostFileRead& read = result.Read;
  // Opened without waiting, so a FIFO without a writer cannot hold the load up; anything but a
  // regular file (a folder, a FIFO, a device) is not read.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    result.Error = errno;
    return result;
  }
  struct stat status {};
  const bool stated = ::fstat(descriptor, &status) == 0;
  if (!stated || !S_ISREG(status.st_mode)) {
    result.Error = stated ? 0 : errno;
    result.Type = status.st_mode & S_IFMT;
    ::close(descriptor);
    return result;
  }
  read.Stamp = StampFrom(status);
  if (read.Stamp.Size > largest) {
    ::close(descriptor);
    read.Result = HostFileRead::Outcome::TooLarge;
    return result;
  }
  read.Bytes.reserve(static_cast<std::size_t>(read.Stamp.Size));
  if (!ReadUpTo(descriptor, largest, read.Bytes)) {
    result.Error = errno;
    ::close(descriptor);
    read.Bytes.clear();
    return result;
  }
  // A writer busy with the file while it was read: it grew, shrank or was touched, or another
  // file has been renamed into its place.
  struct stat after {};
  const bool same = ::fstat(descriptor, &after) == 0 && StampFrom(after) == read.Stamp &&
                    read.Bytes.size() == read.Stamp.Size && StampOf(path) == read.Stamp;
  ::close(descriptor);
  read.Result = same ? HostFileRead::Outcome::Read : HostFileRead::Outcome::ChangedWhileRead;
  return result;
}

// Why a file that is there cannot be read, as the user is told.
std::string UnreadableReason(const RegularFileRead& read) {
  if (read.Error == EACCES || read.Error == EPERM) return "読む権限がありません";
  if (read.Error != 0)
    return std::string("読み込みに失敗しました (") + std::strerror(read.Error) + ")";
  switch (read.Type) {
    case S_IFDIR: return "ファイルではなくフォルダです";
    case S_IFIFO: return "ファイルではなく名前付きパイプです";
    case S_IFCHR:
    case S_IFBLK: return "ファイルではなくデバイスです";
    default: return "通常のファイルではありません";
  }
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  HostFileRead read = ReadHostFile(path, UINT64_MAX - 1);
  if (read.Result == HostFileRead::Outcome::Missing ||
      read.Result == HostFileRead::Outcome::Unreadable) {
    return std::nullopt;
  }
  return std::move(read.Bytes);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return StampFrom(status);
}

HostFileRead ReadHostFile(const std::filesystem::path& path, std::uint64_t largest) {
  RegularFileRead read = ReadRegularFile(path, largest);
  // A file that is there but cannot be read is no missing file: the user is told why.
  const bool absent = read.Error == ENOENT || read.Error == ENOTDIR;
  if (read.Read.Result == HostFileRead::Outcome::Missing && !absent) {
    read.Read.Result = HostFileRead::Outcome::Unreadable;
    read.Read.Why = UnreadableReason(read);
  }
  return std::move(read.Read);
}

SettingsFileRead ReadSettingsFile(const std::filesystem::path& path) {
  RegularFileRead read = ReadRegularFile(path, kLargestSettingsFile);
  const std::string unreadable = path.filename().string() + "を読めません: ";
  switch (read.Read.Result) {
    case HostFileRead::Outcome::Missing:
      // A name that leads to no file is no settings file; that is no error.
      if (read.Error == ENOENT || read.Error == ENOTDIR) return {};
      return {std::nullopt, unreadable + UnreadableReason(read)};
    case HostFileRead::Outcome::Unreadable:  // ReadRegularFile never says so itself
      return {std::nullopt, unreadable + UnreadableReason(read)};
    case HostFileRead::Outcome::TooLarge:
      return {std::nullopt, unreadable + std::to_string(read.Read.Stamp.Size) +
                                " バイトあり、大きすぎます (設定ファイルは " +
                                std::to_string(kLargestSettingsFile) + " バイトまでです)"};
    case HostFileRead::Outcome::ChangedWhileRead:
      // Saved while it was read: what was read stands, as a read a moment earlier would have,
      // unless the file grew past the limit meanwhile.
      if (read.Read.Bytes.size() > kLargestSettingsFile) {
        return {std::nullopt, unreadable + "読み込み中に " + std::to_string(kLargestSettingsFile) +
                                  " バイトより大きくなりました"};
      }
      break;
    case HostFileRead::Outcome::Read: break;
  }
  return {std::move(read.Read.Bytes), {}};
}

bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  return static_cast<bool>(WriteFileAtomically(path, bytes));
}

}  // namespace meisaisho
