#include "visit/file_bytes.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

// A folder open to everyone, so a child process that has become an ordinary user reaches in.
class Folder {
 public:
  Folder() {
    fs::permissions(folder_.Path(), fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
  }
  fs::path operator/(const char* name) const { return folder_ / name; }

 private:
  testing::TemporaryFolder folder_;
};

TEST(ReadFileBytes, ReadsARegularFileWholeWithEveryByte) {
  Folder folder;
  std::string bytes(200000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 7);
  std::ofstream(folder / "meistemp", std::ios::binary) << bytes;
  EXPECT_EQ(ReadFileBytes(folder / "meistemp"), bytes);
  std::ofstream(folder / "empty", std::ios::binary).flush();
  EXPECT_EQ(ReadFileBytes(folder / "empty"), "");
}

// Anything but a regular file counts as missing, and nothing waits for a writer.
TEST(ReadFileBytes, AFolderAFifoOrADeviceCountsAsMissing) {
  Folder folder;
  fs::create_directory(folder / "qor.ini");
  ASSERT_EQ(::mkfifo((folder / "meisai.txt").c_str(), 0644), 0);
  EXPECT_EQ(ReadFileBytes(folder / "qor.ini"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(folder / "meisai.txt"), std::nullopt);  // returns at once
  EXPECT_EQ(ReadFileBytes("/dev/zero"), std::nullopt);
  EXPECT_EQ(ReadFileBytes("/dev/null"), std::nullopt);
  EXPECT_EQ(ReadFileBytes(folder / "no-such-file"), std::nullopt);
}

// A file the user may not read counts as missing. Root reads every file, so the check runs in a
// child process that has become an ordinary user.
TEST(ReadFileBytes, AFileThatCannotBeReadCountsAsMissing) {
  Folder folder;
  const fs::path file = folder / "meistemp";
  std::ofstream(file, std::ios::binary) << "secret";
  fs::permissions(file, fs::perms::none);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::_exit(ReadFileBytes(file) == std::nullopt ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file was read; 2: could not become an ordinary user";
}

}  // namespace
}  // namespace meisaisho
