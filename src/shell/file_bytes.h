#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// The whole content of a regular file, or nothing when it cannot be opened and read (missing, no
// permission) or is no regular file (a folder, a FIFO, a device). Never waits for a writer.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's content with the bytes, all or nothing: they are written to a new file in
// the same folder, flushed to the disk, and only then renamed over the file. False, with the old
// file untouched, when any step fails.
bool ReplaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

}  // namespace meisaisho
