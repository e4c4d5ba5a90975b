#include "storage/file_bytes.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/hang_watch.h"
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
  const testing::HangWatch watch("ReadFileBytes of a folder, a FIFO or a device");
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

// A settings file is read only when it is a regular file of at most 64 KiB; anything else that
// stands under its name is said, at once, and nothing of it is read.
TEST(ReadSettingsFile, ReadsOnlyASmallRegularFileAndSaysWhyNot) {
  Folder folder;
  const std::string small = "prindex=0\r\nprname=P\r\n";
  const std::string largest(kLargestSettingsFile, 'x');
  std::ofstream(folder / "small.ini", std::ios::binary) << small;
  std::ofstream(folder / "largest.ini", std::ios::binary) << largest;
  std::ofstream(folder / "large.ini", std::ios::binary) << std::string(1 << 20, 'x');
  fs::create_directory(folder / "folder.ini");
  ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", folder / "zero.ini");
  const struct {
    const char* Name;
    std::optional<std::string> Bytes;
    std::string Reason;  // after "<name>を読めません: "; empty when nothing is said
  } cases[] = {
      {"small.ini", small, ""},
      {"largest.ini", largest, ""},
      {"missing.ini", std::nullopt, ""},
      {"large.ini", std::nullopt,
       "1048576 バイトあり、大きすぎます (設定ファイルは 65536 バイトまでです)"},
      {"folder.ini", std::nullopt, "ファイルではなくフォルダです"},
      {"fifo.ini", std::nullopt, "ファイルではなく名前付きパイプです"},  // returns at once
      {"zero.ini", std::nullopt, "ファイルではなくデバイスです"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const testing::HangWatch watch(std::string("ReadSettingsFile of ") + c.Name);
    const SettingsFileRead read = ReadSettingsFile(folder / c.Name);
    EXPECT_EQ(read.Bytes, c.Bytes) << c.Name;
    EXPECT_EQ(read.Error, c.Reason.empty() ? "" : std::string(c.Name) + "を読めません: " + c.Reason)
        << c.Name;
  }
}

}  // namespace
}  // namespace meisaisho
