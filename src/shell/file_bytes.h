#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace meisaisho {

// The whole content of a file, or nothing when it cannot be opened and read (missing, a folder,
// no permission).
std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace meisaisho
