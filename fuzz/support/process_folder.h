#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/fuzz_check.h"
#include "tests/support/temp_folder.h"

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
    // kept to the end, for the exit handler
    auto* made =
        new std::filesystem::path(testing::MakeUniqueFolder(TemporaryRoot(), "meisaisho-fuzz-"));
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ProcessFolder(), ignored);
    });
    return made;
  }();
  return *folder;
}

}  // namespace meisaisho::fuzzing
