#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Files as the tests and the fuzz targets set them up and look at them afterwards. Standard
// library only, so the fuzz targets' build can take it as it is.
namespace meisaisho::testing {

// Writes the file whole, replacing what it held; false when any byte did not reach it.
inline bool WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

// As WriteFile, making the folders on the way that are not there yet.
inline bool WriteFileMakingFolders(const std::filesystem::path& file, std::string_view bytes) {
  std::error_code ignored;  // a folder that cannot be made fails the write
  std::filesystem::create_directories(file.parent_path(), ignored);
  return WriteFile(file, bytes);
}

// The file is absent afterwards, whether it was there or not; false when it is still there.
inline bool RemoveFile(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  return !error;
}

// The file's bytes; empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder, sorted: to see that nothing was left beside a file.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace meisaisho::testing
