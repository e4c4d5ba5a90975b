/*
 * Reads whole files and replaces them through POSIX descriptors, reporting failure by an empty
 * optional or false, without the cause. Reading checks the type on the opened descriptor, so the
 * file checked is the file read.
 */
#include "shell/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace meisaisho {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  // Opened without waiting, so a FIFO without a writer cannot hold the load up; anything but a
  // regular file (a folder, a FIFO, a device) counts as missing.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return std::nullopt;
  }
  std::string bytes;
  // The size only saves reallocations; the loop reads to the end even if the file has grown or
  // shrunk since.
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      ::close(descriptor);
      return std::nullopt;
    }
  }
  ::close(descriptor);
  return bytes;
}

namespace {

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

}  // namespace

bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path temporary = path;
  // The process id and the counter keep concurrent replacements, across processes and threads,
  // from sharing a name.
  temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);

  // O_EXCL refuses an existing file of that name, which is then neither overwritten nor removed.
  const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return false;
  // The flush must come before the rename, or a crash could leave the new name on incomplete data.
  // The close stands apart so that it also runs after a failed write.
  const bool written = WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace meisaisho
