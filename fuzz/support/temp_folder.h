#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/fuzz_check.h"

namespace meisaisho::fuzzing {

// Where the folders go: $TMPDIR when set, else /dev/shm when there is one, as files in memory are
// written many times faster than on a disk, else the system's temporary folder.
inline std::filesystem::path TemporaryRoot() {
  if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) {
    return "/dev/shm";
  }
  return std::filesystem::temp_directory_path();
}

// One folder per process, made on first use and reused by every run; removed when the process
// ends normally (a crash leaves it, with what the run wrote).
inline const std::filesystem::path& ProcessFolder() {
  static const std::filesystem::path* const folder = [] {
    std::string pattern = TemporaryRoot() / "meisaisho-fuzz-XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr);
    auto* made = new std::filesystem::path(pattern);  // kept to the end, for the exit handler
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ProcessFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

// Writes the file whole, replacing what it held.
inline void WriteWhole(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  FUZZ_CHECK(!out.fail());
}

// The file is absent afterwards, whether it was there or not.
inline void RemoveFile(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::remove(file, error);
  FUZZ_CHECK(!error);
}

}  // namespace meisaisho::fuzzing
