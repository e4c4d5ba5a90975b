#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// The whole content of a regular file, or nothing when it cannot be opened and read (missing, no
// permission) or is no regular file (a folder, a FIFO, a device). Never waits for a writer.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// The program's own settings files (dorvex.ini, meisaisho.ini) are a few lines each; anything
// larger is no settings file.
inline constexpr std::uint64_t kLargestSettingsFile = 64 * 1024;

// One of the program's settings files: its content, or why a file that is there cannot be read.
struct SettingsFileRead {
  std::optional<std::string> Bytes;  // nothing when missing or not read
  std::string Error;  // "<name>を読めません: <reason>" (UTF-8); empty when read or missing
};

// Reads a settings file whole without waiting for anyone: only a regular file (a link followed)
// of at most kLargestSettingsFile bytes is read. A FIFO, a device, a folder, a larger file or
// one that cannot be opened or read is said in Error; a file that is not there is just missing.
SettingsFileRead ReadSettingsFile(const std::filesystem::path& path);

// Replaces the file's content with the bytes, all or nothing (WriteFileAtomically). False, with
// the old file untouched, when any step fails.
bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Which file a path names and how it stood at one moment: a writer that appends, truncates or
// renames a new file into place changes it.
struct FileStamp {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  bool operator==(const FileStamp&) const = default;
};

// The path's stamp now, following links; nothing when it names no file.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// One of the host's files, read whole when it is a regular file of at most `largest` bytes.
struct HostFileRead {
  enum class Outcome {
    Read,
    Missing,           // absent
    Unreadable,        // there, but no permission, a read error, or no regular file (Why says)
    TooLarge,          // larger than `largest`: refused before a byte was read
    ChangedWhileRead,  // its size or last change differ after the read from when it was opened
  };
  Outcome Result = Outcome::Missing;
  std::string Bytes;
  FileStamp Stamp;  // as the file stood when it was opened
  std::string Why;  // Unreadable: why, as the user is told (UTF-8, "読む権限がありません")
};

HostFileRead ReadHostFile(const std::filesystem::path& path, std::uint64_t largest);

}  // namespace meisaisho
