#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace meisaisho::testing {

// A visit folder of its own for a core test: empty, or a copy of a fixture's folder, so single
// files can be taken away or written.
class VisitFolder {
 public:
  VisitFolder() = default;
  explicit VisitFolder(const std::filesystem::path& source) {
    std::filesystem::copy(source, folder_.Path());
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }
  void Remove(const char* file) const { std::filesystem::remove(folder_ / file); }
  void Write(const char* file, std::string_view bytes) const {
    std::ofstream(folder_ / file, std::ios::binary | std::ios::trunc) << bytes;
  }
  // The file's bytes; empty when it cannot be read.
  std::string Read(const char* file) const {
    std::ifstream in(folder_ / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  TemporaryFolder folder_;
};

}  // namespace meisaisho::testing
