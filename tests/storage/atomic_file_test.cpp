#include "storage/atomic_file.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "storage/file_bytes.h"
#include "support/as_nobody.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::RunAsNobody;
using testing::SmallFileSystem;
using testing::TemporaryFolder;
using testing::WriteFile;

struct stat StatusOf(const fs::path& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

// Sets the file's last change the given seconds back.
void Age(const fs::path& file, int seconds) {
  struct timeval times[2];
  ::gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ::utimes(file.c_str(), times);
}

const std::string kOld = "prindex=0\r\nprname=P\r\nclinic=old\r\nadr=\r\ntel=\r\nfax=\r\n";
const std::string kNew = "prindex=-1\r\nprname=\r\nclinic=new\r\nadr=\r\ntel=\r\nfax=\r\n";

TEST(WriteFileAtomically, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  WriteFile(folder / "dorvex.ini", kOld);
  ASSERT_TRUE(WriteFileAtomically(folder / "dorvex.ini", kNew));
  EXPECT_EQ(ReadFileBytes(folder / "dorvex.ini"), kNew);
  ASSERT_TRUE(WriteFileAtomically(folder / "new.pdf", "%PDF"));
  EXPECT_EQ(ReadFileBytes(folder / "new.pdf"), "%PDF");
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"dorvex.ini", "new.pdf"}));
}

TEST(WriteFileAtomically, NeverReplaceLeavesAnyFileThereAsItWas) {
  TemporaryFolder folder;
  AtomicWriteOptions options;
  options.NeverReplace = true;
  ASSERT_TRUE(WriteFileAtomically(folder / "a.pdf", "%PDF-a", options));
  EXPECT_EQ(WriteFileAtomically(folder / "a.pdf", "%PDF-b", options).Error, EEXIST);
  EXPECT_EQ(ReadFileBytes(folder / "a.pdf"), "%PDF-a");
  // A link is a name taken too, even one that leads nowhere.
  fs::create_symlink(folder / "nowhere", folder / "link.pdf");
  EXPECT_EQ(WriteFileAtomically(folder / "link.pdf", "%PDF-c", options).Error, EEXIST);
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"a.pdf", "link.pdf"}));
}

TEST(WriteFileAtomically, TheNewFileKeepsTheOldOnesModeAndOwner) {
  const struct {
    mode_t Mode;
    uid_t Owner;
    gid_t Group;
  } cases[] = {{0600, testing::kNobody, testing::kNoGroup},
               {0640, 0, testing::kNoGroup},
               {0444, 0, 0},
               {0664, testing::kNobody, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::oct << c.Mode);
    [&] {  // an assertion that fails ends this row, not the others
      TemporaryFolder folder;
      const fs::path file = folder / "dorvex.ini";
      WriteFile(file, kOld);
      ASSERT_EQ(::chown(file.c_str(), c.Owner, c.Group), 0);
      ASSERT_EQ(::chmod(file.c_str(), c.Mode), 0);
      ASSERT_TRUE(WriteFileAtomically(file, kNew)) << std::oct << c.Mode;
      const struct stat status = StatusOf(file);
      EXPECT_EQ(status.st_mode & 07777, c.Mode) << std::oct << c.Mode;
      EXPECT_EQ(status.st_uid, c.Owner) << std::oct << c.Mode;
      EXPECT_EQ(status.st_gid, c.Group) << std::oct << c.Mode;
      EXPECT_EQ(ReadFileBytes(file), kNew);
    }();
  }
}

// Wherever the write fails, the old file stays byte for byte and nothing else is left behind.
TEST(WriteFileAtomically, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  SmallFileSystem disk("64k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string big(256 * 1024, 'p');
  const std::string old(8 * 1024, 'o');
  WriteFile(disk / "statement.pdf", old);
  ASSERT_EQ(ReadFileBytes(disk / "statement.pdf"), old);

  TemporaryFolder folder;
  ::chmod(folder.Path().c_str(), 0755);  // open to nobody, but for the folder closed below
  WriteFile(folder / "statement.pdf", old);
  fs::create_directory(folder / "folder.pdf");
  const fs::path closed = folder / "closed";
  fs::create_directory(closed);
  WriteFile(closed / "statement.pdf", old);
  ::chmod(closed.c_str(), 0555);

  const struct {
    const char* What;
    fs::path Target;
    int Error;
    bool AsNobody;
  } cases[] = {
      {"a full disk", disk / "statement.pdf", ENOSPC, false},
      {"no such folder", folder / "missing" / "statement.pdf", ENOENT, false},
      {"a folder in the file's place", folder / "folder.pdf", EISDIR, false},
      {"a read-only folder", closed / "statement.pdf", EACCES, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path parent = c.Target.parent_path();
    const std::vector<std::string> before =
        fs::exists(parent) ? FileNames(parent) : std::vector<std::string>{};
    int error = 0;
    if (c.AsNobody) {
      error = RunAsNobody([&] { return WriteFileAtomically(c.Target, big).Error; });
    } else {
      error = WriteFileAtomically(c.Target, big).Error;
    }
    EXPECT_EQ(error, c.Error) << c.What;
    if (fs::is_regular_file(c.Target)) {
      EXPECT_EQ(ReadFileBytes(c.Target), old) << c.What;
    }
    if (fs::exists(parent)) {
      EXPECT_EQ(FileNames(parent), before) << c.What;
    }
  }
  EXPECT_TRUE(fs::is_directory(folder / "folder.pdf"));
}

// A disk that fails to flush the new file: the write says so and the old file stays byte for
// byte, as the rename must wait until the new content is on the disk.
class FailingSync {
 public:
  FailingSync()
      : old_(ReplaceSyncCall([](int) {
          errno = EIO;
          return -1;
        })) {}
  ~FailingSync() { ReplaceSyncCall(old_); }
  FailingSync(const FailingSync&) = delete;
  FailingSync& operator=(const FailingSync&) = delete;

 private:
  SyncCall old_;
};

TEST(WriteFileAtomically, AFailedFlushLeavesTheOldFileAsItWas) {
  AtomicWriteOptions neverReplace;
  neverReplace.NeverReplace = true;
  const struct {
    const char* What;
    const char* Name;
    bool Exists;
    AtomicWriteOptions Options;
  } cases[] = {
      {"a file replaced", "dorvex.ini", true, {}},
      {"a new file", "issued.pdf", false, neverReplace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TemporaryFolder folder;
    const fs::path file = folder / c.Name;
    if (c.Exists) WriteFile(file, kOld);
    const std::vector<std::string> before = FileNames(folder.Path());
    AtomicWriteResult written;
    {
      FailingSync failing;
      written = WriteFileAtomically(file, kNew, c.Options);
    }
    EXPECT_EQ(written.Error, EIO) << c.What;
    EXPECT_EQ(ReadFileBytes(file), c.Exists ? std::optional<std::string>(kOld) : std::nullopt)
        << c.What;
    EXPECT_EQ(FileNames(folder.Path()), before) << c.What;
  }
}

// The fallback of a folder that takes no new file rewrites the file itself: a shorter content
// must not keep the tail of a longer one before it.
TEST(WriteFileAtomically, AFileRewrittenInPlaceHoldsTheNewContentAlone) {
  TemporaryFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const fs::path closed = folder / "closed";
  fs::create_directory(closed);
  const fs::path file = closed / "dorvex.ini";
  WriteFile(file, "");
  ASSERT_EQ(::chown(file.c_str(), testing::kNobody, testing::kNoGroup), 0);
  ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
  const std::string longer = kOld + "clinic2=" + std::string(200, 'x') + "\r\n";
  const std::string shorter = "prindex=-1\r\n";
  for (const std::string& bytes : {longer, shorter}) {
    SCOPED_TRACE(bytes.size());
    [&] {  // an assertion that fails ends this row, not the others
      const int result = RunAsNobody([&] {
        AtomicWriteOptions options;
        options.InPlaceWhenFolderIsClosed = true;
        return WriteFileAtomically(file, bytes, options).Error == 0 ? 0 : 1;
      });
      ASSERT_EQ(result, 0) << "1: the write failed; 101: could not become nobody";
      EXPECT_EQ(ReadFileBytes(file), bytes);
      EXPECT_EQ(FileNames(closed), std::vector<std::string>{"dorvex.ini"});
    }();
  }
}

// A device is no file to replace: it is written as it stands, and its errors still count.
TEST(WriteFileAtomically, DevicesAreWrittenDirectlyWithTheirErrorsCaught) {
  EXPECT_EQ(WriteFileAtomically("/dev/full", kNew).Error, ENOSPC);
  EXPECT_EQ(WriteFileAtomically("/dev/null", kNew).Error, 0);
  EXPECT_TRUE(S_ISCHR(StatusOf("/dev/null").st_mode));
  EXPECT_TRUE(S_ISCHR(StatusOf("/dev/full").st_mode));
}

// A shared settings file behind a link: the link stays, and every user of the file sees the new
// content; the temporary file is made beside the target, where the rename can reach.
TEST(WriteFileAtomically, ALinkIsFollowedAndItsTargetReplaced) {
  TemporaryFolder folder;
  fs::create_directory(folder / "shared");
  fs::create_directory(folder / "clinic");
  const fs::path shared = folder / "shared" / "dorvex.ini";
  WriteFile(shared, kOld);
  ::chmod(shared.c_str(), 0640);
  const struct {
    const char* What;
    fs::path Link;
    fs::path LinkText;
  } cases[] = {
      {"relative", folder / "clinic" / "dorvex.ini", "../shared/dorvex.ini"},
      {"absolute", folder / "clinic" / "absolute.ini", shared},
      {"a link to a link", folder / "clinic" / "chained.ini", "dorvex.ini"},
  };
  std::string expected = kOld;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    [&] {  // an assertion that fails ends this row, not the others
      fs::create_symlink(c.LinkText, c.Link);
      expected = std::string("clinic=") + c.What + "\r\n";
      ASSERT_TRUE(WriteFileAtomically(c.Link, expected)) << c.What;
      EXPECT_TRUE(fs::is_symlink(c.Link)) << c.What;
      EXPECT_EQ(fs::read_symlink(c.Link), c.LinkText) << c.What;
      EXPECT_EQ(ReadFileBytes(shared), expected) << c.What;
      EXPECT_EQ(StatusOf(shared).st_mode & 07777, 0640u) << c.What;
    }();
  }
  EXPECT_EQ(FileNames(folder / "shared"), std::vector<std::string>{"dorvex.ini"});
  EXPECT_EQ(FileNames(folder / "clinic"),
            (std::vector<std::string>{"absolute.ini", "chained.ini", "dorvex.ini"}));

  // A link to a file not yet made makes it.
  fs::create_symlink("../shared/later.ini", folder / "clinic" / "later.ini");
  ASSERT_TRUE(WriteFileAtomically(folder / "clinic" / "later.ini", kNew));
  EXPECT_EQ(ReadFileBytes(folder / "shared" / "later.ini"), kNew);
  EXPECT_TRUE(fs::is_symlink(folder / "clinic" / "later.ini"));
}

// A write killed before its rename leaves its temporary file; once that is a minute old it is
// removed, and its name does not stand in the way. A younger one may be another writer's.
TEST(WriteFileAtomically, RemovesTemporaryFilesOfAKilledWriteOnceTheyAreAMinuteOld) {
  TemporaryFolder folder;
  WriteFile(folder / "dorvex.ini", kOld);
  const std::string prefix = TemporaryNamePrefix(folder / "dorvex.ini");
  EXPECT_EQ(prefix, "dorvex.ini.new-");
  const std::string stale = prefix + std::to_string(::getpid()) + "-0";  // as once named
  const std::string staleToo = prefix + "0123456789abcdef";
  const std::string young = prefix + "fedcba9876543210";
  for (const std::string& name : {stale, staleToo, young})
    WriteFile(folder / name, "half");
  WriteFile(folder / "other.ini.new-1", "someone else's");
  // Just over a minute, past the second the coarse clock of time() may still lag by.
  Age(folder / stale, 62);
  Age(folder / staleToo, 3600);
  Age(folder / "other.ini.new-1", 3600);

  ASSERT_TRUE(WriteFileAtomically(folder / "dorvex.ini", kNew));
  EXPECT_EQ(ReadFileBytes(folder / "dorvex.ini"), kNew);
  EXPECT_EQ(FileNames(folder.Path()),
            (std::vector<std::string>{"dorvex.ini", young, "other.ini.new-1"}));
}

}  // namespace
}  // namespace meisaisho
