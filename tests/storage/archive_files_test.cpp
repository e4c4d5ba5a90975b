#include "storage/archive_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "storage/atomic_file.h"
#include "support/as_nobody.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;
using testing::FileNames;
using testing::FileText;
using testing::TemporaryFolder;
using testing::WriteFile;

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

gid_t GroupOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_gid : static_cast<gid_t>(-1);
}

// The names a statement of one second tries: "statement", "statement-2", "statement-3"...
std::string NumberedName(int number) {
  return "statement" + (number > 1 ? "-" + std::to_string(number) : std::string());
}

// Files one statement in the archive's month folder of December 2026.
ArchivedFile FileDecember(const ArchiveFolder& archive, const std::string& pdf,
                          const std::string& record = {}) {
  return FileInArchive(archive, MonthFolder(archive.Folder, 2026, 12), NumberedName, pdf, record);
}

class ArchiveFilesTest : public ::testing::Test {
 protected:
  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  ArchiveFolder location_{archive_, false};
};

TEST(MonthFolder, IsTheYearAndTheMonthInTwoDigits) {
  EXPECT_EQ(MonthFolder("/srv/issued", 2026, 12), fs::path("/srv/issued/2026/12"));
  EXPECT_EQ(MonthFolder("issued", 2027, 1), fs::path("issued/2027/01"));
}

// Whatever the umask, the folders and the file a statement makes are the user's alone, or under
// a folder the clinic shares take its group and the group's bits, and the file the group's read
// and write bits; other accounts get none. Under a folder anyone may write to, without the sticky
// bit, nothing is made at all.
TEST_F(ArchiveFilesTest, ModesOfTheArchivesFoldersAndFilesFollowNoUmask) {
  const struct {
    const char* What;
    bool Private;
    const char* Shared;  // a folder made first with the mode below, under folder_; none when ""
    mode_t SharedMode;
    const char* Archive;  // under folder_
    const char* Made;     // the first folder the statement makes, under folder_
    mode_t FolderMode;    // of every folder made
    mode_t FileMode;      // 0: refused, kFolderOpenToAll and nothing made
  } cases[] = {
      {"the user's data folder", true, "", 0, "data/meisaisho/issued", "data", 0700, 0600},
      {"a private data folder under a shared one", true, "shared", 02770, "shared/issued",
       "shared/issued", 0700, 0600},
      {"an archive= folder not made yet", false, "", 0, "clinic/issued", "clinic", 0700, 0600},
      {"an archive= folder that is not shared", false, "clinic", 0755, "clinic", "clinic/2026",
       0700, 0600},
      {"an archive= folder of the user's alone", false, "clinic", 0700, "clinic", "clinic/2026",
       0700, 0600},
      {"a shared archive", false, "shared", 02770, "shared", "shared/2026", 02770, 0660},
      {"a shared archive open to all to read", false, "shared", 02775, "shared", "shared/2026",
       02770, 0660},
      {"a folder not made yet under one shared and open to all to read", false, "shared", 02775,
       "shared/issued", "shared/issued", 02770, 0660},
      {"setgid without group write", false, "shared", 02750, "shared", "shared/2026", 02750, 0640},
      {"group write without setgid", false, "shared", 0770, "shared", "shared/2026", 0770, 0660},
      {"a shared folder whose sticky bit keeps each one's files", false, "shared", 03770,
       "shared/issued", "shared/issued", 03770, 0660},
      // Anyone may write to a sticky folder such as /tmp, which shares nothing with a group.
      {"a folder not made yet under a sticky one open to all", false, "tmp", 01777, "tmp/issued",
       "tmp/issued", 0700, 0600},
      // Anyone could put records of their own in place of the archive's.
      {"an archive open to all", false, "open", 0777, "open", "open/2026", 0, 0},
      {"a folder not made yet under one open to all", false, "open", 0777, "open/issued",
       "open/issued", 0, 0},
      {"a shared archive open to all", false, "open", 02777, "open", "open/2026", 0, 0},
      {"a private data folder under one open to all", true, "open", 0777, "open/issued",
       "open/issued", 0, 0},
  };
  for (const mode_t mask : {0000, 0022, 0077}) {
    for (const auto& c : cases) {
      [&] {  // an assertion that fails ends this row, not the others
        char umaskText[8];
        std::snprintf(umaskText, sizeof umaskText, "%04o", static_cast<unsigned>(mask));
        const std::string what = std::string(c.What) + ", umask " + umaskText;
        TemporaryFolder root;
        // The shared folder belongs to a group of its own; what is made by others is the user's.
        const bool shared = c.FileMode != 0600 && c.FileMode != 0;
        const gid_t group = shared ? testing::kNoGroup : ::getegid();
        if (c.Shared[0] != '\0') {
          fs::create_directories(root / c.Shared);
          ASSERT_EQ(::chown((root / c.Shared).c_str(), static_cast<uid_t>(-1), testing::kNoGroup),
                    0)
              << what;
          ASSERT_EQ(::chmod((root / c.Shared).c_str(), c.SharedMode), 0) << what;
        }
        const mode_t oldMask = ::umask(mask);
        const ArchivedFile filed = FileDecember({root / c.Archive, c.Private}, "%PDF");
        ::umask(oldMask);
        const fs::path made = root / c.Made;
        if (c.FileMode == 0) {
          EXPECT_EQ(filed.Error, kFolderOpenToAll) << what;
          EXPECT_FALSE(fs::exists(made)) << what;
          return;
        }
        ASSERT_EQ(filed.Error, 0) << what;
        EXPECT_EQ(FileText(filed.Path), "%PDF") << what;
        EXPECT_EQ(ModeOf(filed.Path), c.FileMode) << what;
        for (fs::path folder = filed.Path.parent_path();; folder = folder.parent_path()) {
          EXPECT_EQ(ModeOf(folder), c.FolderMode) << what << ": " << folder;
          if (!c.Private) {
            EXPECT_EQ(GroupOf(folder), group) << what << ": " << folder;
          }
          if (folder == made || folder == root.Path()) break;
        }
      }();
    }
  }
}

// The folder that lets anyone replace the archive's files is found wherever it stands: the
// archive's own, one above it, or one a link on the way leads through; a sticky one is none.
TEST_F(ArchiveFilesTest, AFolderOpenToAllIsFoundAtOrAboveTheArchive) {
  const fs::path openToAll = folder_ / "open";
  const fs::path sticky = folder_ / "sticky";
  const fs::path closed = folder_ / "closed";
  for (const fs::path& folder : {openToAll / "clinic/issued", sticky / "issued", closed / "issued"})
    fs::create_directories(folder);
  ASSERT_EQ(::chmod(openToAll.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(closed.c_str(), 02775), 0);
  fs::create_symlink(openToAll / "clinic", closed / "link");
  const struct {
    const char* What;
    fs::path Archive;
    fs::path Found;
  } cases[] = {
      {"the archive itself", openToAll, openToAll},
      {"a folder two above", openToAll / "clinic/issued", openToAll},
      {"above an archive not made yet", openToAll / "clinic/new/issued", openToAll},
      {"through a link", closed / "link/issued", openToAll},
      {"by way of ..", closed / "../open/clinic", openToAll},
      {"a sticky folder", sticky / "issued", {}},
      {"a shared folder", closed / "issued", {}},
      {"a folder not made yet under a shared one", closed / "new", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(FolderOpenToAll(c.Archive), c.Found);
  }
}

// A shared archive's month folders take the archive's own permissions, whatever the umask of
// whoever prints first in the month, so every account of the clinic can file into them.
TEST_F(ArchiveFilesTest, MonthFoldersOfASharedArchiveTakeItsPermissions) {
  fs::create_directories(archive_);
  const fs::perms shared = fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid;
  fs::permissions(archive_, shared);
  const mode_t oldMask = ::umask(077);
  const ArchivedFile filed = FileDecember(location_, "%PDF");
  ::umask(oldMask);
  ASSERT_EQ(filed.Error, 0);
  for (const fs::path& made : {archive_ / "2026", archive_ / "2026/12"})
    EXPECT_EQ(fs::status(made).permissions(), shared) << made;
}

// A name taken by a PDF or a record is passed over for the next number, and a PDF that stands
// without its record is never given the new one; when every name is taken, nothing is written.
TEST_F(ArchiveFilesTest, NamesTakenArePassedOverAndNothingIsWrittenWhenAllAre) {
  const fs::path month = MonthFolder(archive_, 2026, 12);
  ASSERT_EQ(FileDecember(location_, "%PDF-1").Error, 0);
  fs::create_directories(month);
  WriteFile(month / "statement-2.json", "a record of its own");
  const ArchivedFile filed = FileDecember(location_, "%PDF-3", "{}");
  ASSERT_EQ(filed.Error, 0);
  EXPECT_EQ(filed.Path, month / "statement-3.pdf");
  EXPECT_EQ(filed.Record, month / "statement-3.json");
  EXPECT_EQ(FileText(month / "statement.pdf"), "%PDF-1");
  EXPECT_FALSE(fs::exists(month / "statement.json"));
  EXPECT_FALSE(fs::exists(month / "statement-2.pdf"));
  EXPECT_EQ(FileText(month / "statement-2.json"), "a record of its own");

  const std::vector<std::string> before = FileNames(month);
  for (const bool withRecord : {false, true}) {
    SCOPED_TRACE(withRecord);
    const ArchivedFile full = FileInArchive(
        location_, month, [](int) { return std::string("statement"); }, "%PDF-x",
        withRecord ? "{}" : "");
    EXPECT_EQ(full.Error, EEXIST);
    EXPECT_EQ(full.Path, month / "statement.pdf");
    EXPECT_EQ(full.Record, fs::path());
    EXPECT_EQ(FileNames(month), before);
  }
  EXPECT_EQ(FileText(month / "statement.pdf"), "%PDF-1");
}

TEST_F(ArchiveFilesTest, AFileWhereAFolderShouldBeIsTheErrorOfItsFolder) {
  WriteFile(archive_, "a file where the archive's folder should be");
  const ArchivedFile filed = FileDecember(location_, "%PDF");
  EXPECT_EQ(filed.Error, ENOTDIR);
  EXPECT_EQ(filed.Path, MonthFolder(archive_, 2026, 12));
  EXPECT_EQ(FileText(archive_), "a file where the archive's folder should be");
}

// A fsync that fails on its n-th call, and says whether the record stood and the PDF did not when
// the PDF's own flush came.
int syncCalls = 0;
int failingCall = 0;
bool recordStoodFirst = false;
fs::path recordToSee, pdfToSee;

// The statement went out before it is filed: when its PDF cannot be placed, its record stays and
// keeps its number.
TEST_F(ArchiveFilesTest, TheRecordStandsBeforeThePdfAndStaysWhenThePdfCannotBePlaced) {
  const std::string record = "{\"issue\":1}";
  recordToSee = archive_ / "2026/12/statement.json";
  pdfToSee = archive_ / "2026/12/statement.pdf";
  // Each file written flushes itself, then its folder: the record's two calls, then the PDF's.
  for (const int failing : {0, 3}) {
    SCOPED_TRACE(failing);
    [&] {  // an assertion that fails ends this row, not the others
      fs::remove_all(archive_);
      syncCalls = 0;
      failingCall = failing;
      recordStoodFirst = false;
      const SyncCall old = ReplaceSyncCall([](int descriptor) {
        if (++syncCalls == 3) recordStoodFirst = fs::exists(recordToSee) && !fs::exists(pdfToSee);
        if (syncCalls == failingCall) {
          errno = EIO;
          return -1;
        }
        return ::fsync(descriptor);
      });
      const ArchivedFile filed = FileDecember(location_, "%PDF", record);
      ReplaceSyncCall(old);
      EXPECT_TRUE(recordStoodFirst);
      EXPECT_EQ(filed.Record, recordToSee);
      EXPECT_EQ(FileText(recordToSee), record);
      // The record takes the archive's file mode, as the PDF does.
      EXPECT_EQ(ModeOf(recordToSee), 0600u);
      if (failing == 0) {
        ASSERT_EQ(filed.Error, 0);
        EXPECT_EQ(filed.Path, pdfToSee);
        EXPECT_EQ(FileText(filed.Path), "%PDF");
      } else {
        EXPECT_EQ(filed.Error, EIO);
        EXPECT_FALSE(fs::exists(pdfToSee));
        EXPECT_EQ(FileNames(archive_ / "2026/12"), std::vector<std::string>{"statement.json"});
      }
    }();
  }
}

// What one walk of the archive saw: "MM/name" for a PDF, with " (record)" for a record, each
// month's files sorted, and "done" after each month.
struct Walk {
  std::vector<std::string> Seen;
  UnreadFolder Unread;
};

Walk WalkArchive(const fs::path& archive, std::string_view firstMonth = {}) {
  Walk walk;
  std::vector<std::string> month;
  walk.Unread = ForEachArchivedFile(
      archive, firstMonth,
      [&](const fs::path& folder, std::string_view name, bool record) {
        month.push_back(folder.parent_path().filename().string() + "/" +
                        folder.filename().string() + "/" + std::string(name) +
                        (record ? " (record)" : ""));
      },
      [&] {  // an assertion that fails ends this row, not the others
        std::sort(month.begin(), month.end());
        walk.Seen.insert(walk.Seen.end(), month.begin(), month.end());
        walk.Seen.push_back("done");
        month.clear();
      });
  return walk;
}

// Only the PDFs and records that are regular files, links followed, in month folders under year
// folders are walked; folders and other files are passed over.
TEST_F(ArchiveFilesTest, TheWalkSeesTheMonthsPdfsAndRecordsAlone) {
  const fs::path month = archive_ / "2026/12";
  fs::create_directories(month);
  WriteFile(month / "a.pdf", "%PDF");
  WriteFile(month / "a.json", "{}");
  WriteFile(folder_ / "elsewhere.pdf", "%PDF");
  fs::create_symlink(folder_ / "elsewhere.pdf", month / "linked.pdf");
  fs::create_symlink(folder_ / "nowhere.pdf", month / "dangling.pdf");
  for (const char* stray : {"notes.txt", "a.pdf.new-0123456789abcdef", "a.pdf.json.txt"})
    WriteFile(month / stray, "x");
  fs::create_directories(month / "folder.pdf");
  for (const char* notMonth : {"old/12", "2026/1", "2026/123", "26/12", "2026/ab"}) {
    fs::create_directories(archive_ / notMonth);
    WriteFile(archive_ / notMonth / "b.pdf", "%PDF");
  }
  WriteFile(archive_ / "2026" / "c.pdf", "%PDF");  // in a year, not a month

  const Walk walk = WalkArchive(archive_);
  EXPECT_EQ(walk.Unread.Error, 0);
  EXPECT_EQ(walk.Seen, (std::vector<std::string>{"2026/12/a.json (record)", "2026/12/a.pdf",
                                                 "2026/12/linked.pdf", "done"}));
  // An archive not made yet holds nothing, and is no error.
  const Walk none = WalkArchive(folder_ / "none yet");
  EXPECT_EQ(none.Unread.Error, 0);
  EXPECT_TRUE(none.Seen.empty());
}

TEST_F(ArchiveFilesTest, TheWalkStartsAtItsFirstMonth) {
  for (const char* month : {"2025/12", "2026/01", "2026/11", "2026/12", "2027/01"}) {
    fs::create_directories(archive_ / month);
    WriteFile(archive_ / month / "s.pdf", "%PDF");
  }
  const struct {
    const char* FirstMonth;
    std::size_t Months;
  } cases[] = {{"", 5}, {"202512", 5}, {"202601", 4}, {"202602", 3}, {"202612", 2}, {"203001", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FirstMonth);
    const Walk walk = WalkArchive(archive_, c.FirstMonth);
    EXPECT_EQ(walk.Unread.Error, 0);
    EXPECT_EQ(std::count(walk.Seen.begin(), walk.Seen.end(), "done"), static_cast<long>(c.Months));
    EXPECT_EQ(walk.Seen.size(), 2 * c.Months);
    for (const std::string& seen : walk.Seen) {
      if (seen == "done") continue;
      const std::string month = seen.substr(0, 4) + seen.substr(5, 2);
      EXPECT_GE(month, std::string(c.FirstMonth)) << seen;
    }
  }
}

// A folder that cannot be read is passed over and the first such is said with its errno; the
// others are walked all the same. Root reads every folder, so the walks run as nobody.
TEST_F(ArchiveFilesTest, TheFirstFolderThatCannotBeReadIsSaidWithItsErrno) {
  for (const char* month : {"2026/11", "2026/12"}) {
    fs::create_directories(archive_ / month);
    WriteFile(archive_ / month / "s.pdf", "%PDF");
  }
  for (const fs::path& folder :
       {folder_.Path(), archive_, archive_ / "2026", archive_ / "2026/11", archive_ / "2026/12"})
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const struct {
    const char* What;
    fs::path Closed;
    std::size_t Files;
  } cases[] = {
      {"the archive", archive_, 0},
      {"a year", archive_ / "2026", 0},
      {"a month", archive_ / "2026/12", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    [&] {  // an assertion that fails ends this row, not the others
      ASSERT_EQ(::chmod(c.Closed.c_str(), 0), 0);
      const int result = testing::RunAsNobody([&] {
        const Walk walk = WalkArchive(archive_);
        if (walk.Unread.Error != EACCES || walk.Unread.Folder != c.Closed) return 1;
        const auto files = std::count_if(walk.Seen.begin(), walk.Seen.end(),
                                         [](const std::string& seen) { return seen != "done"; });
        return static_cast<std::size_t>(files) == c.Files ? 0 : 2;
      });
      ::chmod(c.Closed.c_str(), 0755);
      EXPECT_EQ(result, 0) << c.What
                           << " (1: the folder or errno said, 2: the files walked, 101: could not "
                              "become nobody)";
    }();
  }
  // A file where the archive's folder should be is no archive.
  WriteFile(folder_ / "file", "x");
  const Walk file = WalkArchive(folder_ / "file");
  EXPECT_EQ(file.Unread.Error, ENOTDIR);
  EXPECT_EQ(file.Unread.Folder, folder_ / "file");
}

// The lock file is made with the mode of the archive's files, so that every account of a shared
// archive can take it.
TEST_F(ArchiveFilesTest, TheLockFileTakesTheArchivesFileMode) {
  const struct {
    const char* What;
    mode_t FolderMode;
    bool Private;
    mode_t LockMode;  // 0: refused, and no lock file made
  } cases[] = {
      {"a private archive", 0700, true, 0600},
      {"a shared archive", 02770, false, 0660},
      {"a shared archive open to all to read", 02775, false, 0660},
      {"a shared archive only its owner writes to", 02750, false, 0640},
      {"an archive open to all", 0777, false, 0},
      {"a shared archive open to all", 02777, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    [&] {  // an assertion that fails ends this row, not the others
      TemporaryFolder root;
      const fs::path archive = root / "issued";
      fs::create_directories(archive);
      ASSERT_EQ(::chmod(archive.c_str(), c.FolderMode), 0);
      const mode_t oldMask = ::umask(077);
      {
        const ArchiveLock lock({archive, c.Private});
        EXPECT_EQ(lock.Error(), c.LockMode == 0 ? kFolderOpenToAll : 0);
      }
      ::umask(oldMask);
      if (c.LockMode == 0) {
        EXPECT_FALSE(fs::exists(archive / kArchiveLockFile));
        return;
      }
      EXPECT_EQ(ModeOf(archive / kArchiveLockFile), c.LockMode);
      // Taken again once let go, by whoever comes next.
      const ArchiveLock again({archive, c.Private});
      EXPECT_TRUE(again);
    }();
  }
}

// Another program's hold on the archive (another descriptor, as another process's would be) is
// waited for only as long as asked; once it is let go, the lock is taken.
TEST_F(ArchiveFilesTest, ALockHeldElsewhereIsGivenUpAfterTheWait) {
  fs::create_directories(archive_);
  const fs::path file = archive_ / kArchiveLockFile;
  const int held = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  {
    const ArchiveLock busy(location_, std::chrono::milliseconds(30));
    EXPECT_FALSE(busy);
    EXPECT_TRUE(busy.Busy());
    EXPECT_EQ(busy.Error(), EWOULDBLOCK);
  }
  ::close(held);
  const ArchiveLock taken(location_, std::chrono::milliseconds(30));
  EXPECT_TRUE(taken);
  EXPECT_FALSE(taken.Busy());
}

// Temporary files that a killed write left, in the archive's folder and its months, go once they
// are an hour old; younger ones may be a writer's still, and other files stay whatever their age.
TEST_F(ArchiveFilesTest, LeftoverTemporaryFilesGoOnceTheyAreAnHourOld) {
  const std::time_t now = 1'800'000'000;
  const struct {
    const char* Name;
    std::time_t Age;
    bool Kept;
  } cases[] = {
      {"2026/12/a.json.new-0123456789abcdef", kLeftoverAge, false},
      {"2026/12/a.pdf.new-0123456789abcdef", kLeftoverAge + 86400, false},
      {"2025/01/b.json.new-fedcba9876543210", 400 * 86400, false},
      {".newest-record.new-0011223344556677", kLeftoverAge, false},
      {"2026/12/c.pdf.new-0123456789abcdef", kLeftoverAge - 1, true},
      {"2026/12/a.json", 400 * 86400, true},
      {"2026/12/a.pdf", 400 * 86400, true},
      {"old/12/d.pdf.new-0123456789abcdef", 400 * 86400, true},  // no month of the archive
  };
  for (const auto& c : cases) {
    fs::create_directories((archive_ / c.Name).parent_path());
    WriteFile(archive_ / c.Name, "x");
    const struct timeval times[2] = {{now - c.Age, 0}, {now - c.Age, 0}};
    ASSERT_EQ(::utimes((archive_ / c.Name).c_str(), times), 0) << c.Name;
  }
  EXPECT_EQ(RemoveLeftoverTemporaries(archive_, now), 4);
  for (const auto& c : cases)
    EXPECT_EQ(fs::exists(archive_ / c.Name), c.Kept) << c.Name;
}

// Another account of a shared archive may have made the lock file readable only to the others
// (0644, or 0444): flock() needs no write, so each of them still takes the lock and prints. Root
// opens every file for writing, so the lock is taken as nobody.
TEST_F(ArchiveFilesTest, ALockFileTheAccountMayOnlyReadStillLocksTheArchive) {
  if (::getuid() != 0) {
    GTEST_SKIP() << "needs root, to give the lock file to another account and then become nobody";
  }
  constexpr uid_t kAnotherAccount = 1;  // neither root nor nobody
  for (const mode_t mode : {0444, 0644}) {
    SCOPED_TRACE(mode);
    TemporaryFolder root;
    const fs::path archive = root / "issued";
    fs::create_directories(archive);
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0);
    // Shared with nobody's group, as a clinic shares it between its accounts.
    ASSERT_EQ(::chown(archive.c_str(), static_cast<uid_t>(-1), testing::kNoGroup), 0);
    ASSERT_EQ(::chmod(archive.c_str(), 02770), 0);
    const fs::path lockFile = archive / kArchiveLockFile;
    ASSERT_TRUE(WriteFile(lockFile, ""));
    ASSERT_EQ(::chown(lockFile.c_str(), kAnotherAccount, testing::kNoGroup), 0);
    ASSERT_EQ(::chmod(lockFile.c_str(), mode), 0);
    const int result = testing::RunAsNobody([&] {
      const ArchiveLock lock({archive, false});
      if (lock) return 0;
      return lock.Error() == EACCES ? 1 : 2;
    });
    if (result == 101) GTEST_SKIP() << "could not become nobody to take the lock";
    EXPECT_EQ(result, 0) << "1: refused for want of permission, 2: another error";
    EXPECT_EQ(ModeOf(lockFile), mode);  // the other account's file is left as it was
  }
}

}  // namespace
}  // namespace meisaisho
