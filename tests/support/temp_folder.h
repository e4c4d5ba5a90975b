#pragma once

#include <stdlib.h>
#include <sys/mount.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace meisaisho::testing {

// Makes a new folder under the root, its name the prefix and six characters no one could
// foresee; throws when it cannot.
inline std::filesystem::path MakeUniqueFolder(const std::filesystem::path& root,
                                              const std::string& prefix) {
  std::string made = (root / (prefix + "XXXXXX")).string();
  if (::mkdtemp(made.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + made);
  }
  return made;
}

// A new folder under a name no one could foresee, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder()
      : path_(MakeUniqueFolder(std::filesystem::temp_directory_path(), "meisaisho-test-")) {}
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A small tmpfs of its own, where a disk fills up after a few blocks. Mounting needs root and a
// system that lets the tests mount; Mounted() says whether it worked, Why() why not.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& size = "64k") {
    const std::string options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", folder_.Path().c_str(), "tmpfs", 0, options.c_str()) == 0) {
      mounted_ = true;
    } else {
      why_ = std::string("cannot mount a tmpfs: ") + std::generic_category().message(errno);
    }
  }
  ~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.Path().c_str(), MNT_DETACH);
  }

  bool Mounted() const { return mounted_; }
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Path() const { return folder_.Path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  TemporaryFolder folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace meisaisho::testing
