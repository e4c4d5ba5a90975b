#include "visit/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "visit/atomic_file.h"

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

HostFileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t largest) {
  HostFileRead read;
  // Opened without waiting, so a FIFO without a writer cannot hold the load up; anything but a
  // regular file (a folder, a FIFO, a device) counts as missing.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      read.Result = HostFileRead::Outcome::Unreadable;
      read.Error = errno;
    }
    return read;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    read.Result = HostFileRead::Outcome::Unreadable;
    read.Error = S_ISDIR(status.st_mode) ? EISDIR : ENODEV;
    ::close(descriptor);
    return read;
  }
  read.Stamp = StampFrom(status);
  if (read.Stamp.Size > largest) {
    ::close(descriptor);
    read.Result = HostFileRead::Outcome::TooLarge;
    return read;
  }
  read.Bytes.reserve(static_cast<std::size_t>(read.Stamp.Size));
  if (!ReadUpTo(descriptor, largest, read.Bytes)) {
    read.Result = HostFileRead::Outcome::Unreadable;
    read.Error = errno;
    ::close(descriptor);
    read.Bytes.clear();
    return read;
  }
  // A writer busy with the file while it was read: it grew, shrank or was touched, or another
  // file has been renamed into its place.
  struct stat after {};
  const bool same = ::fstat(descriptor, &after) == 0 && StampFrom(after) == read.Stamp &&
                    read.Bytes.size() == read.Stamp.Size && StampOf(path) == read.Stamp;
  ::close(descriptor);
  read.Result = same ? HostFileRead::Outcome::Read : HostFileRead::Outcome::ChangedWhileRead;
  return read;
}

}  // namespace

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  HostFileRead read = ReadRegularFile(path, UINT64_MAX - 1);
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
  return ReadRegularFile(path, largest);
}

std::string ReadFailureCause(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return "読む権限がありません";
    case EISDIR: return "ファイルではなくフォルダです";
    case ENODEV: return "普通のファイルではありません";
    case EIO: return "ディスクの読み書きに失敗しました";
    default: return std::string("読めません (") + std::strerror(error) + ")";
  }
}

bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  return static_cast<bool>(WriteFileAtomically(path, bytes));
}

}  // namespace meisaisho
