#include "visit/issued_archive.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <ctime>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "storage/atomic_file.h"
#include "support/as_nobody.h"
#include "support/files.h"
#include "support/hang_watch.h"
#include "support/temp_folder.h"
#include "text/sjis_text.h"
#include "visit/issued_record.h"
#include "visit/visit_document.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;
using testing::FileText;
using testing::TemporaryFolder;
using testing::WriteFile;

// An environment variable set (or unset, for nullopt) while it lives.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentVariable() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// 2026-12-16 07:15:00 in the clinic's time zone, which the tests fix to Japan's.
std::time_t IssuedAt(int second = 0) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 16;
  local.tm_hour = 7;
  local.tm_min = 15;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

class IssuedArchiveTest : public ::testing::Test {
 protected:
  EnvironmentVariable zone_{"TZ", "Asia/Tokyo"};
  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  ArchiveLocation location_{{archive_, false}, {}};
};

TEST_F(IssuedArchiveTest, TheArchiveIsTheWorkFoldersSettingElseTheUsersDataFolder) {
  const fs::path work = folder_ / "work";
  fs::create_directories(work);
  const struct {
    const char* what;
    std::optional<std::string> settings;  // meisaisho.ini, none when nullopt
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected;  // "" for an error
  } cases[] = {
      {"XDG_DATA_HOME", std::nullopt, "/data", "/home/u", "/data/meisaisho/issued"},
      {"no XDG_DATA_HOME", std::nullopt, std::nullopt, "/home/u",
       "/home/u/.local/share/meisaisho/issued"},
      {"a relative XDG_DATA_HOME counts as none", std::nullopt, "data", "/home/u",
       "/home/u/.local/share/meisaisho/issued"},
      {"neither", std::nullopt, std::nullopt, std::nullopt, ""},
      {"archive= absolute", "archive=/srv/issued\n", "/data", "/home/u", "/srv/issued"},
      {"archive= relative to the work folder", "archive=kept\r\n", "/data", "/home/u",
       (work / "kept").string()},
      {"archive= under the home", "archive = ~/kept", std::nullopt, "/home/u", "/home/u/kept"},
      {"comments, sections, a byte-order mark and other keys",
       "\xEF\xBB\xBF; a note\n[paths]\n"
       "# archive=/not\nprinter=x\narchive=/srv/a\n",
       "/data", "/home/u", "/srv/a"},
      {"the last archive= holds", "archive=/srv/a\narchive=/srv/b\n", "/data", "/home/u", "/srv/b"},
      {"the key in any case", "ARCHIVE=/srv/upper\n", "/data", "/home/u", "/srv/upper"},
      {"the key in mixed case", "Archive = kept\n", "/data", "/home/u", (work / "kept").string()},
      {"a folder in double quotes", "archive = \"/srv/a b \"\r\n", "/data", "/home/u", "/srv/a b "},
      {"a folder in single quotes", "archive='/srv/c'\n", "/data", "/home/u", "/srv/c"},
      {"a lone quote is part of the name", "archive=\"kept\n", "/data", "/home/u",
       (work / "\"kept").string()},
      // A folder named but unusable is said, not replaced by the user's own folder.
      {"an empty archive=", "archive=\n", "/data", "/home/u", ""},
      {"a blank archive= in quotes", "archive=\"  \"\n", "/data", "/home/u", ""},
      {"an empty last archive=", "archive=/srv/a\narchive=\n", "/data", "/home/u", ""},
      {"archive= not in UTF-8", "archive=/srv/\x93\xFA\n", "/data", "/home/u", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(work / kOwnSettingsFile);
    if (c.settings) WriteFile(work / kOwnSettingsFile, *c.settings);
    EnvironmentVariable dataHome("XDG_DATA_HOME", c.dataHome);
    EnvironmentVariable home("HOME", c.home);
    const ArchiveLocation location = FindArchive(work);
    if (c.expected.empty()) {
      EXPECT_FALSE(location.Error.empty()) << c.what;
    } else {
      EXPECT_EQ(location.Error, "") << c.what;
      EXPECT_EQ(location.Folder, fs::path(c.expected)) << c.what;
      // The user's own data folder is private; a folder the settings name may be shared.
      EXPECT_EQ(location.Private, c.expected.ends_with("/meisaisho/issued")) << c.what;
    }
  }
}

// A meisaisho.ini saved in another encoding, or whose archive= names a file, is said: statements
// filed in the user's own folder instead would be missing from the clinic's archive.
TEST_F(IssuedArchiveTest, ASettingsFileNotInUtf8OrNamingAFileIsSaid) {
  const fs::path work = folder_ / "work";
  fs::create_directories(work);
  WriteFile(work / "plain", "not a folder");
  const std::string utf16 =
      std::string("\xFF\xFE") + std::string("a\0r\0c\0h\0i\0v\0e\0=\0/\0s\0\n\0", 22);
  const struct {
    const char* What;
    std::string Settings;
    std::string Error;
  } cases[] = {
      {"UTF-16", utf16,
       "meisaisho.ini が UTF-8 のテキストではありません。UTF-8 で保存し直して下さい"},
      {"Shift-JIS", "; \x95\xDB\x91\xB6\x90\xE6\narchive=/srv/a\n",
       "meisaisho.ini が UTF-8 のテキストではありません。UTF-8 で保存し直して下さい"},
      {"a file", "archive=plain\n",
       "meisaisho.ini の archive= の " + (work / "plain").string() + " はフォルダではありません"},
  };
  EnvironmentVariable dataHome("XDG_DATA_HOME", "/data");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    WriteFile(work / kOwnSettingsFile, c.Settings);
    const ArchiveLocation location = FindArchive(work);
    EXPECT_EQ(location.Error, c.Error);
    EXPECT_EQ(location.Folder, fs::path());
  }
}

// A meisaisho.ini that is no small regular file is said and not read: a FIFO does not hold the
// program up, a device is not read without end, a folder does not abort.
TEST_F(IssuedArchiveTest, ASettingsFileThatCannotBeReadIsSaid) {
  const fs::path work = folder_ / "work";
  fs::create_directories(work);
  const fs::path file = work / kOwnSettingsFile;
  const struct {
    const char* What;
    std::function<void()> Make;
    std::string Reason;
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); },
       "ファイルではなく名前付きパイプです"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); },
       "ファイルではなくデバイスです"},
      {"a folder", [&] { fs::create_directory(file); }, "ファイルではなくフォルダです"},
      {"1 MiB", [&] { WriteFile(file, std::string(1 << 20, ';')); },
       "1048576 バイトあり、大きすぎます (設定ファイルは 65536 バイトまでです)"},
  };
  EnvironmentVariable dataHome("XDG_DATA_HOME", "/data");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(file);
    c.Make();
    const ArchiveLocation location = [&] {
      const testing::HangWatch watch(std::string("FindArchive with meisaisho.ini as ") + c.What);
      return FindArchive(work);
    }();
    EXPECT_EQ(location.Error, "meisaisho.iniを読めません: " + c.Reason) << c.What;
    EXPECT_EQ(location.Folder, fs::path()) << c.What;
  }
}

// An archive in a folder anyone may write to, or under one, is refused wherever it was named:
// the message names that folder and says what to do, and keeps the archive's folder. A sticky
// folder (/tmp) or one shared by a group is no such folder.
TEST_F(IssuedArchiveTest, AnArchiveInAFolderOpenToAllIsRefused) {
  const fs::path work = folder_ / "work";
  const fs::path openToAll = folder_ / "open";
  fs::create_directories(work);
  for (const char* folder : {"open/issued", "sticky", "shared"})
    fs::create_directories(folder_ / folder);
  ASSERT_EQ(::chmod(openToAll.c_str(), 0777), 0);
  ASSERT_EQ(::chmod((folder_ / "sticky").c_str(), 01777), 0);
  ASSERT_EQ(::chmod((folder_ / "shared").c_str(), 02775), 0);
  const struct {
    const char* What;
    std::optional<std::string> Settings;
    fs::path Archive;
    fs::path Refused;  // empty: the archive is used
  } cases[] = {
      {"archive= naming it", "archive=" + openToAll.string() + "\n", openToAll, openToAll},
      {"archive= naming a folder in it", "archive=" + (openToAll / "issued").string() + "\n",
       openToAll / "issued", openToAll},
      {"archive= naming a folder not made yet under it", "archive=../open/new\n",
       work / "../open/new", openToAll},
      {"the user's data folder under it", std::nullopt, openToAll / "meisaisho/issued", openToAll},
      {"archive= under a sticky folder",
       "archive=" + (folder_ / "sticky/issued").string() + "\n",
       folder_ / "sticky/issued",
       {}},
      {"archive= naming a shared folder",
       "archive=" + (folder_ / "shared").string() + "\n",
       folder_ / "shared",
       {}},
  };
  EnvironmentVariable dataHome("XDG_DATA_HOME", openToAll.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(work / kOwnSettingsFile);
    if (c.Settings) WriteFile(work / kOwnSettingsFile, *c.Settings);
    const ArchiveLocation location = FindArchive(work);
    EXPECT_EQ(location.Folder, c.Archive);
    if (c.Refused.empty()) {
      EXPECT_EQ(location.Error, "");
      continue;
    }
    EXPECT_EQ(
        location.Error,
        "発行した明細書の保存先 " + c.Archive.string() + " を使えません: " + c.Refused.string() +
            " には誰でも書き込めるため、発行の記録を誰にでも差し替えられてしまいます。" +
            c.Refused.string() + " への書き込みを所有者とグループだけに許して下さい (chmod o-w)");
  }
}

TEST(FileNamePart, KeepsWhatAFileNameCanHoldAndNothingThatBlursItsParts) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"0001234", "0001234"},
      {"2026/12/14", "2026-12-14"},
      {"a_b\\c:d*e?f\"g<h>i|j", "a-b-c-d-e-f-g-h-i-j"},
      {"R8.12.14", "R8.12.14"},
      {"令和8年12月14日", "令和8年12月14日"},
      {"山田　太郎 様", "山田-太郎-様"},
      {std::string("a\0b\tc\x7F", 6), "a-b-c-"},
      {"", "-"},
      {"..", "-"},
      {"../../etc", "..-..-etc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FileNamePart(c.text), c.expected) << c.expected;
  }

  // Long texts stop at 64 bytes, after a whole character.
  EXPECT_EQ(FileNamePart(std::string(100, '7')), std::string(64, '7'));
  std::string kanji;
  for (int i = 0; i < 30; ++i)
    kanji += "漢";
  const std::string part = FileNamePart(kanji);
  EXPECT_EQ(part.size(), 63u);  // 21 characters of 3 bytes
  EXPECT_TRUE(IsValidUtf8(part));
}

TEST_F(IssuedArchiveTest, FilesAStatementUnderItsMonthAndListsItBack) {
  const ArchivedFile first =
      ArchiveIssued(location_, IssuedAt(), "0001234", "2026/12/14", false, "%PDF-first");
  ASSERT_EQ(first.Error, 0);
  EXPECT_EQ(first.Path, archive_ / "2026/12/20261216-071500_0001234_2026-12-14.pdf");
  EXPECT_EQ(FileText(first.Path), "%PDF-first");

  const ArchivedFile reissue =
      ArchiveIssued(location_, IssuedAt(9), "0001234", "2026/12/14", true, "%PDF-again");
  ASSERT_EQ(reissue.Error, 0);
  EXPECT_EQ(reissue.Path.filename().string(),
            std::string("20261216-071509_0001234_2026-12-14_") + kReissueMark + ".pdf");

  const std::vector<IssuedEntry> entries = ListIssued(archive_).Entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].IssuedAt, "20261216-071500");
  EXPECT_EQ(entries[0].ChartNumber, "0001234");
  EXPECT_EQ(entries[0].VisitDate, "2026-12-14");
  EXPECT_FALSE(entries[0].Reissue);
  EXPECT_EQ(entries[0].Path, first.Path.string());
  EXPECT_TRUE(entries[1].Reissue);
  // Without a record the patient name, the billed amount and where the statement went are not
  // known: their columns are empty.
  EXPECT_EQ(IssuedLine(entries[1]), std::string("2026-12-16 07:15:09\t0001234\t\t2026-12-14\t") +
                                        kReissueMark + "\t\t\t" + reissue.Path.string());
  EXPECT_EQ(IssuedLine(entries[0]),
            "2026-12-16 07:15:00\t0001234\t\t2026-12-14\t\xE7\x99\xBA\xE8\xA1\x8C\t\t\t" +
                first.Path.string());

  EXPECT_TRUE(HoldsVisit(archive_, "0001234", "2026/12/14").Held);
  EXPECT_FALSE(HoldsVisit(archive_, "0001234", "2026/12/15").Held);
  EXPECT_FALSE(HoldsVisit(archive_, "0001235", "2026/12/14").Held);
  EXPECT_FALSE(HoldsVisit(folder_ / "none yet", "0001234", "2026/12/14").Held);
  // Without a chart number or a visit date no two visits can be told apart: none is a reissue.
  ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "", "2026/12/14", false, "%PDF").Error, 0);
  ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "0001234", "", false, "%PDF").Error, 0);
  EXPECT_FALSE(HoldsVisit(archive_, "", "2026/12/14").Held);
  EXPECT_FALSE(HoldsVisit(archive_, "0001234", "").Held);
}

// A visit's statements are printed on its day or later: its reissue check reads the months from
// its visit date on, and every month when the date is no date or lies ahead (mistyped).
TEST_F(IssuedArchiveTest, TheReissueCheckFindsAVisitsStatementsFromItsMonthOn) {
  const struct {
    const char* VisitDate;
    bool Held;
  } cases[] = {
      {"2026/11/30", true},  // printed the month after the visit
      {"2026/12/14", true},  // printed in the visit's month
      {"2999/01/01", true},  // a date ahead: every month is read
      {"R8.12.14", true},    // no date the rule knows: every month is read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.VisitDate);
    ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "0007", c.VisitDate, false, "%PDF").Error, 0);
    EXPECT_EQ(HoldsVisit(archive_, "0007", c.VisitDate).Held, c.Held);
    EXPECT_EQ(HoldsVisit(archive_, "0008", c.VisitDate).Held, false);
  }
}

// The archive's folders are the user's alone wherever the archive is, a folder meisaisho.ini names
// and that is made now included, unless the folder above is shared.
TEST_F(IssuedArchiveTest, FoldersMadeInTheUsersDataFolderAreTheUsersAlone) {
  const mode_t oldMask = ::umask(022);
  const fs::path dataHome = folder_ / "data";
  const ArchivedFile own = ArchiveIssued({{dataHome / "meisaisho/issued", true}, {}}, IssuedAt(),
                                         "1", "d", false, "%PDF");
  const ArchivedFile shared = ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF");
  ::umask(oldMask);
  ASSERT_EQ(own.Error, 0);
  ASSERT_EQ(shared.Error, 0);
  for (const fs::path& made :
       {dataHome, dataHome / "meisaisho", dataHome / "meisaisho/issued",
        dataHome / "meisaisho/issued/2026", dataHome / "meisaisho/issued/2026/12"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
  for (const fs::path& made : {archive_, archive_ / "2026", archive_ / "2026/12"})
    EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
}

TEST_F(IssuedArchiveTest, StatementsOfTheSameSecondNeverReplaceOneAnother) {
  std::vector<fs::path> paths;
  for (int i = 0; i < 11; ++i) {
    const ArchivedFile filed =
        ArchiveIssued(location_, IssuedAt(), "7", "2026/12/14", false, "%PDF-" + std::to_string(i));
    ASSERT_EQ(filed.Error, 0);
    paths.push_back(filed.Path);
  }
  EXPECT_EQ(paths[1].filename(), "20261216-071500-2_7_2026-12-14.pdf");
  const std::vector<IssuedEntry> entries = ListIssued(archive_).Entries;
  ASSERT_EQ(entries.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    // In the order they were issued, "-10" after "-9".
    EXPECT_EQ(entries[static_cast<std::size_t>(i)].Path,
              paths[static_cast<std::size_t>(i)].string());
    EXPECT_EQ(FileText(paths[static_cast<std::size_t>(i)]), "%PDF-" + std::to_string(i));
  }
}

TEST_F(IssuedArchiveTest, WritersRacingForTheSameSecondEachKeepTheirOwnFile) {
  constexpr int kWriters = 8;
  std::vector<ArchivedFile> filed(kWriters);
  std::vector<std::thread> writers;
  const std::time_t now = IssuedAt();
  for (int i = 0; i < kWriters; ++i) {
    writers.emplace_back([&, i] {
      filed[static_cast<std::size_t>(i)] = ArchiveIssued(location_, now, "7", "2026/12/14", false,
                                                         "%PDF-writer-" + std::to_string(i));
    });
  }
  for (std::thread& writer : writers)
    writer.join();
  for (int i = 0; i < kWriters; ++i) {
    const ArchivedFile& one = filed[static_cast<std::size_t>(i)];
    ASSERT_EQ(one.Error, 0);
    EXPECT_EQ(FileText(one.Path), "%PDF-writer-" + std::to_string(i));
  }
  EXPECT_EQ(ListIssued(archive_).Entries.size(), std::size_t{kWriters});
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(archive_))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, std::size_t{kWriters});  // no temporary file left
}

TEST_F(IssuedArchiveTest, TheListPassesOverFilesThatAreNoIssuedStatements) {
  ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF").Error, 0);
  const fs::path month = archive_ / "2026/12";
  for (const char* stray :
       {"notes.txt", "20261216-071500_1_d.pdf.new-0123456789abcdef", "20261216-0715_1_d.pdf",
        "20261216-071500_1.pdf", "20261216-071500_1_d_e.pdf", "20261216-071500-0_1_d.pdf", ".pdf"})
    WriteFile(month / stray, "x");
  fs::create_directories(month / "20261216-071500_2_d.pdf");  // a folder
  fs::create_directories(archive_ / "old" / "12");
  WriteFile(archive_ / "old/12/20261216-071500_3_d.pdf", "x");  // not under a year
  const std::vector<IssuedEntry> entries = ListIssued(archive_).Entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ChartNumber, "1");
}

// A folder of the archive that cannot be read is said, named, for the list and the reissue check
// alike: an archive that only looks empty would let a reissue pass as a first issue. The other
// folders are listed all the same. Root reads every folder, so the reads run as nobody.
TEST_F(IssuedArchiveTest, AFolderOfTheArchiveThatCannotBeReadIsSaid) {
  ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF").Error, 0);  // 2026/12
  fs::create_directories(archive_ / "2026/11");
  WriteFile(archive_ / "2026/11/20261116-071500_2_d.pdf", "%PDF");
  for (const fs::path& folder :
       {folder_.Path(), archive_, archive_ / "2026", archive_ / "2026/11", archive_ / "2026/12"})
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  const std::string cannot = "を読めません: 読む権限がありません";
  const struct {
    const char* What;
    fs::path Closed;
    std::size_t Listed;
  } cases[] = {
      {"the archive", archive_, 0},
      {"a year", archive_ / "2026", 0},
      {"a month", archive_ / "2026/12", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    [&] {  // an assertion that fails ends this row, not the others
      ASSERT_EQ(::chmod(c.Closed.c_str(), 0), 0);
      const std::string said = "発行した明細書の保存先 " + c.Closed.string() + " " + cannot;
      const int result = testing::RunAsNobody([&] {
        const IssuedListing listing = ListIssued(archive_);
        const VisitHeld held = HoldsVisit(archive_, "1", "d");
        if (listing.Error != said) return 1;
        if (listing.Entries.size() != c.Listed) return 2;
        return held.Error == said && !held.Held ? 0 : 3;
      });
      ::chmod(c.Closed.c_str(), 0755);
      EXPECT_EQ(result, 0) << c.What
                           << " (1: the list's error, 2: the entries listed, 3: the check's error, "
                              "101: could not become nobody)";
    }();
  }
  const IssuedListing readable = ListIssued(archive_);
  EXPECT_EQ(readable.Error, "");
  EXPECT_EQ(readable.Entries.size(), 2u);
  const VisitHeld missing = HoldsVisit(folder_ / "none yet", "1", "d");
  EXPECT_EQ(missing.Error, "");
  EXPECT_FALSE(missing.Held);

  // A file where the archive's folder should be is no archive.
  WriteFile(folder_ / "file", "x");
  EXPECT_EQ(ListIssued(folder_ / "file").Error, "発行した明細書の保存先 " +
                                                    (folder_ / "file").string() +
                                                    " を読めません: フォルダではありません");
}

TEST_F(IssuedArchiveTest, AnArchiveThatCannotBeWrittenSaysWhy) {
  WriteFile(archive_, "a file where the archive's folder should be");
  const ArchivedFile filed = ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF");
  EXPECT_NE(filed.Error, 0);
  EXPECT_EQ(FileText(archive_), "a file where the archive's folder should be");
}

// The record of a statement of this chart number and visit date (Shift-JIS).
std::string RecordOf(const std::string& chartNumber, const std::string& visitDate, int issue) {
  VisitDocument document;
  document.SetFieldText(Field::ChartNumber, chartNumber);
  document.SetFieldText(Field::VisitDate, visitDate);
  document.FinishLoad(true);
  IssueFacts facts;
  facts.IssuedAt = IssuedAt(issue);
  facts.Issue = issue;
  facts.Sha256 = "00";
  return IssuedRecordJson(document, facts);
}

// File names are labels that blur some characters ("_" and "-" alike); the records tell visits
// apart exactly. A statement without a record still counts by its name.
TEST_F(IssuedArchiveTest, TheReissueCheckComparesTheRecordsExactly) {
  const struct {
    const char* What;
    bool LabelOnlyStatement;  // besides: a statement of chart "12-34" filed without a record
    int IssuesOfUnderscore;   // of chart "12_34"
    int IssuesOfHyphen;       // of chart "12-34"
  } cases[] = {
      {"records alone", false, 1, 0},
      {"and one statement without a record", true, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    const ArchivedFile filed = ArchiveIssued(location_, IssuedAt(), "12_34", "2026/12/14", false,
                                             "%PDF", RecordOf("12_34", "2026/12/14", 1));
    ASSERT_EQ(filed.Error, 0);
    EXPECT_EQ(filed.Path.filename(), "20261216-071500_12-34_2026-12-14.pdf");
    EXPECT_EQ(filed.Record, archive_ / "2026/12/20261216-071500_12-34_2026-12-14.json");
    if (c.LabelOnlyStatement) {
      ASSERT_EQ(ArchiveIssued(location_, IssuedAt(5), "12-34", "2026/12/14", false, "%PDF").Error,
                0);
    }
    const VisitHeld underscore = HoldsVisit(archive_, "12_34", "2026/12/14");
    const VisitHeld hyphen = HoldsVisit(archive_, "12-34", "2026/12/14");
    EXPECT_EQ(underscore.Issues, c.IssuesOfUnderscore);
    EXPECT_EQ(underscore.Held, c.IssuesOfUnderscore > 0);
    EXPECT_EQ(hyphen.Issues, c.IssuesOfHyphen);
    EXPECT_EQ(hyphen.Held, c.IssuesOfHyphen > 0);
    // Nor does the visit date of another day pass as this one by its label.
    EXPECT_EQ(HoldsVisit(archive_, "12_34", "2026-12-14").Issues, c.LabelOnlyStatement ? 1 : 0);
  }
}

// A name a statement of an older version took, without a record, is passed over: the new record
// would otherwise seem to be that statement's.
TEST_F(IssuedArchiveTest, ARecordNeverJoinsAStatementFiledWithoutOne) {
  ASSERT_EQ(ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF-old").Error, 0);
  const ArchivedFile filed =
      ArchiveIssued(location_, IssuedAt(), "1", "d", false, "%PDF-new", RecordOf("1", "d", 2));
  ASSERT_EQ(filed.Error, 0);
  EXPECT_EQ(filed.Path.filename(), "20261216-071500-2_1_d.pdf");
  EXPECT_EQ(filed.Record.filename(), "20261216-071500-2_1_d.json");
  const IssuedListing listing = ListIssued(archive_);
  ASSERT_EQ(listing.Entries.size(), 2u);
  EXPECT_EQ(listing.Entries[0].Record, "");
  EXPECT_EQ(listing.Entries[1].Record, filed.Record.string());
  EXPECT_TRUE(listing.LoneRecords.empty());
}

// Every issue of a visit keeps its number: a record whose PDF is missing counts, and so does the
// highest number a record holds when files of earlier issues have gone.
TEST_F(IssuedArchiveTest, ARecordWithoutItsPdfKeepsItsIssueNumber) {
  const struct {
    const char* What;
    std::vector<int> Issues;       // the records filed, in turn
    std::vector<bool> PdfRemoved;  // of each
    int Expected;
  } cases[] = {
      {"a record alone", {1}, {true}, 1},
      {"a statement and a record alone", {1, 2}, {false, true}, 2},
      {"a record alone of the third issue", {3}, {true}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    for (std::size_t i = 0; i < c.Issues.size(); ++i) {
      const ArchivedFile filed =
          ArchiveIssued(location_, IssuedAt(static_cast<int>(i)), "7", "2026/12/14",
                        c.Issues[i] > 1, "%PDF", RecordOf("7", "2026/12/14", c.Issues[i]));
      ASSERT_EQ(filed.Error, 0);
      if (c.PdfRemoved[i]) fs::remove(filed.Path);
    }
    const VisitHeld held = HoldsVisit(archive_, "7", "2026/12/14");
    EXPECT_TRUE(held.Held);
    EXPECT_EQ(held.Issues, c.Expected);
    const std::vector<IssuedStatement> listed = ReadIssued(archive_).Statements;
    EXPECT_EQ(listed.size(), c.Issues.size());
  }
}

// Where each statement went is read back from its record as the list shows it: a print's queue
// and job, a PDF file's path (under "pdf", or "pdfFile" as records of PDF files said it before),
// and nothing from a record that does not say.
TEST(IssuedRecordText, TheDestinationIsReadBackAsTheListShowsIt) {
  VisitDocument document;
  document.SetFieldText(Field::ChartNumber, "7");
  document.SetFieldText(Field::VisitDate, "2026/12/14");
  document.FinishLoad(true);
  IssueFacts print;
  print.Destination.Queue = "Front";
  print.Destination.Job = 42;
  IssueFacts file;
  file.Destination.PdfFile = "/home/clinic/\xE9\x80\x81\xE4\xBB\x98/statement.pdf";
  const std::string older =
      R"({"chartNumber": "7", "visitDate": "d", "issuedAt": "2026-12-16T07:15:00+09:00",)"
      R"( "issue": 1, "sha256": "00", "destination": {"pdfFile": "/tmp/old.pdf"}})";
  const std::string without =
      R"({"chartNumber": "7", "visitDate": "d", "issuedAt": "2026-12-16T07:15:00+09:00",)"
      R"( "issue": 1, "sha256": "00"})";
  const struct {
    const char* What;
    std::string Json;
    std::string Shown;
  } cases[] = {
      {"a print", IssuedRecordJson(document, print), "Front-42"},
      {"a PDF file", IssuedRecordJson(document, file), file.Destination.PdfFile},
      {"a PDF file of an older record", older, "/tmp/old.pdf"},
      {"no destination", without, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<IssuedRecord> record = ParseIssuedRecord(c.Json);
    ASSERT_TRUE(record.has_value()) << c.Json;
    EXPECT_EQ(DestinationShown(record->Destination), c.Shown);
  }
  // A PDF file's record names it under "pdf", beside no queue.
  EXPECT_NE(IssuedRecordJson(document, file).find(R"("destination": {
    "pdf": "/home/clinic/)"),
            std::string::npos)
      << IssuedRecordJson(document, file);
}

// A record names a statement row by the number the grid shows it under, counting from 1: the
// cell edited before the print, and the rows the points check left out.
TEST(IssuedRecordText, NamesRowsAsTheGridCountsThem) {
  VisitDocument document;
  document.SetFieldText(Field::TotalPoints, "73 点");
  document.SetCell(kNameColumn, 0, "再診料");
  document.SetCell(kPointsColumn, 0, "73");
  document.SetCell(kNameColumn, 1, "検査");
  document.SetCell(kPointsColumn, 1, "10");
  document.FinishLoad(true);
  document.SetCell(kPointsColumn, 1, "一式");
  const std::string json = IssuedRecordJson(document, IssueFacts{});
  EXPECT_NE(json.find(R"("edits": [
    {
      "row": 2,
      "column": "points",
      "loaded": "10",
      "printed": "一式"
    }
  ],)"),
            std::string::npos)
      << json;
  EXPECT_NE(json.find(R"("leftOutRows": [
      2
    ])"),
            std::string::npos)
      << json;
}

TEST(IssuedRecordText, ValuesAreShownOnOneLine) {
  const struct {
    std::string Text, Shown;
  } cases[] = {
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {std::string("\x01\x1b[2J\x7f", 6), "\\x01\\x1b[2J\\x7f"},
      {std::string("x\0y", 3), "x\\x00y"},
      {"\xE5\xB1\xB1\xE7\x94\xB0", "\xE5\xB1\xB1\xE7\x94\xB0"},  // whole characters stay
      {"\xC2\x85", "\\u0085"},                                   // a C1 control
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},                                                     // no UTF-8 at all
      {"\xE5\xB1", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(OnOneLine(c.Text), c.Shown) << c.Text;
  }
}

TEST(IssuedRecordText, TimesOfIssueAreInstantsWhateverTheirOffset) {
  const EnvironmentVariable zone("TZ", "Asia/Tokyo");
  ::tzset();
  const std::time_t issued = IssuedAt(12);
  EXPECT_EQ(IsoLocalTime(issued), "2026-12-16T07:15:12+09:00");
  EXPECT_EQ(InstantOfIsoTime(IsoLocalTime(issued)), static_cast<long long>(issued));
  EXPECT_EQ(InstantOfIsoTime("2026-12-15T22:15:12Z"), static_cast<long long>(issued));
  EXPECT_EQ(InstantOfIsoTime("2026-12-15T17:15:12-05:00"), static_cast<long long>(issued));
  for (const char* invalid :
       {"", "2026-12-16", "2026-12-16 07:15:12+09:00", "2026-12-16T07:15:12",
        "2026-13-16T07:15:12Z", "2026-12-16T07:15:12+0900", "2026-12-16T07:15:12+09:00 "})
    EXPECT_EQ(InstantOfIsoTime(invalid), std::nullopt) << invalid;
}

// Every day of the calendar counts once: instants around the end of February (of leap years and
// others) and of the year are the C library's, and each is later than the one before.
TEST(IssuedRecordText, InstantsCountEveryDayOfTheCalendar) {
  const char* const times[] = {
      "1999-12-31T23:59:59Z", "2000-01-01T00:00:00Z", "2000-02-28T12:00:00Z",
      "2000-02-29T12:00:00Z", "2000-03-01T00:00:00Z", "2024-01-31T23:59:59Z",
      "2024-02-01T00:00:00Z", "2024-02-29T23:59:59Z", "2024-03-01T00:00:00Z",
      "2025-02-28T09:00:00Z", "2025-03-01T09:00:00Z", "2026-12-31T23:59:59Z",
      "2027-01-01T00:00:00Z", "2100-02-28T00:00:00Z", "2100-03-01T00:00:00Z",
  };
  long long before = 0;
  for (const char* text : times) {
    SCOPED_TRACE(text);
    std::tm fields{};
    ASSERT_NE(::strptime(text, "%Y-%m-%dT%H:%M:%SZ", &fields), nullptr);
    const std::optional<long long> instant = InstantOfIsoTime(text);
    ASSERT_TRUE(instant.has_value());
    EXPECT_EQ(*instant, static_cast<long long>(::timegm(&fields)));
    EXPECT_GT(*instant, before);
    before = *instant;
  }
}

// The newest record is the last issued, whether or not its PDF could be kept: a print whose copy
// was lost is still the one the next record must link to.
TEST_F(IssuedArchiveTest, TheNewestRecordIsTheLastIssuedWithOrWithoutItsPdf) {
  const struct {
    const char* What;
    std::vector<bool> PdfRemoved;  // of the records filed in turn
  } cases[] = {
      {"the newer without its PDF", {false, true}},
      {"the older without its PDF", {true, false}},
      {"both with their PDFs", {false, false}},
      {"neither with its PDF", {true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    fs::path newest;
    for (std::size_t i = 0; i < c.PdfRemoved.size(); ++i) {
      const ArchivedFile filed =
          ArchiveIssued(location_, IssuedAt(static_cast<int>(10 * i)), "7", "2026/12/14", i > 0,
                        "%PDF", RecordOf("7", "2026/12/14", static_cast<int>(i) + 1));
      ASSERT_EQ(filed.Error, 0);
      if (c.PdfRemoved[i]) fs::remove(filed.Path);
      newest = filed.Record;
    }
    EXPECT_EQ(FindNewestRecord(archive_).File, newest);
  }
}

// A statement of 山田　太郎 (the blank full-width, as the billing system writes it), visited on
// 2026/12/14 and issued on 2026/12/17: once with its record, once as its file's name alone tells
// it.
std::vector<IssuedStatement> StatementsToFind() {
  auto record = std::make_shared<IssuedRecord>();
  record->ChartNumber = "0001234";
  record->PatientName = "山田　太郎";
  record->VisitDate = "2026/12/14";
  record->IssuedAt = "2026-12-17T20:58:13+00:00";
  IssuedStatement recorded;
  recorded.Entry.IssuedAt = "20261217-205813";
  recorded.Record = record;
  IssuedStatement named;
  named.Entry = {"20261217-205813-2", "0001234", "2026-12-14", false, "a.pdf", ""};
  return {recorded, named};
}

TEST(IssuedStatementFilter, ShowsTheTimeOfIssueOneWay) {
  for (const IssuedStatement& statement : StatementsToFind())
    EXPECT_EQ(IssuedTimeShown(statement), "2026/12/17 20:58");
}

// What the staff type finds the statement whatever the blanks and the form of the date; the name
// only where a record holds it.
// Dates of every era the clinic's patients write, the first year of an era as "元".
TEST(IssuedStatementFilter, ReadsTheJapaneseErasAsTheirYears) {
  const struct {
    const char* Filter;
    const char* VisitDate;
  } cases[] = {
      {"H31.4.30", "2019/04/30"},       {"平成31年4月30日", "2019/04/30"},
      {"令和元年5月1日", "2019/05/01"}, {"R1.5.1", "2019/05/01"},
      {"S64.1.7", "1989/01/07"},        {"昭和64年1月7日", "1989/01/07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    IssuedStatement statement;
    statement.Entry.ChartNumber = "7";
    statement.Entry.VisitDate = c.VisitDate;
    statement.Entry.IssuedAt = "20261217-205813";
    EXPECT_TRUE(IssuedStatementMatches(statement, c.Filter));
    statement.Entry.VisitDate = "2026/12/14";
    EXPECT_FALSE(IssuedStatementMatches(statement, c.Filter));
  }
}

TEST(IssuedStatementFilter, FindsNamesWithoutBlanksAndDatesInEveryForm) {
  const struct {
    const char* Filter;
    bool Recorded, Named;
  } cases[] = {
      {"", true, true},
      {"山田太郎", true, false},
      {"山田 太郎", true, false},
      {"山田　太郎", true, false},
      {" 太郎 ", true, false},
      {"山田花子", false, false},
      {"1234", true, true},
      {"１２３４", true, true},  // full-width digits
      {"9999", false, false},
      {"2026/12/14", true, true},  // the visit date
      {"2026-12-14", true, true},
      {"20261214", true, true},
      {"12/14", true, true},
      {"１２／１４", true, true},
      {"2026/12/17", true, true},  // the day of issue
      {"2026-12-17", true, true},
      {"20261217", true, true},
      {"12/17", true, true},
      {"2026/12/15", false, false},
      {"20261215", false, false},
      {"12/15", false, false},
      {"2025/12/14", false, false},
      {"20:58", true, true},
      // Dates of the Japanese eras, as the staff type them: 令和8年 is 2026.
      {"R8.12.14", true, true},
      {"r08/12/14", true, true},
      {"Ｒ８．１２．１４", true, true},
      {"令和8年12月14日", true, true},
      {"令和８年１２月１７日", true, true},  // the day of issue
      {"R8-12-15", false, false},
      {"H8.12.14", false, false},  // 平成8年 is 1996
      {"R8.13.14", false, false},
      {"R8.12", false, false},
  };
  const std::vector<IssuedStatement> statements = StatementsToFind();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    EXPECT_EQ(IssuedStatementMatches(statements[0], c.Filter), c.Recorded);
    EXPECT_EQ(IssuedStatementMatches(statements[1], c.Filter), c.Named);
  }
}

}  // namespace
}  // namespace meisaisho
