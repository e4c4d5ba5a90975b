#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/files.h"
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
  bool Write(const char* file, std::string_view bytes) const {
    return WriteFile(folder_ / file, bytes);
  }
  // The file's bytes; empty when it cannot be read.
  std::string Read(const char* file) const { return FileText(folder_ / file); }

 private:
  TemporaryFolder folder_;
};

}  // namespace meisaisho::testing
