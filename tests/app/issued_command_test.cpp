// The built meisaisho listing the archive of issued statements: the visit's own entries, or all,
// one line each, oldest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/as_nobody.h"
#include "support/command_run.h"
#include "support/files.h"
#include "support/meisaisho_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using meisaisho::testing::Meisaisho;
using meisaisho::testing::Outcome;
using meisaisho::testing::Quoted;
using meisaisho::testing::TemporaryFolder;
using meisaisho::testing::WriteFileMakingFolders;

const fs::path kExample = MEISAISHO_EXAMPLE_DIR;

// An archive of five statements: the example visit's (chart 0001234, 2026/12/14) issued, then
// reissued, the same patient's visit of another day, and two of another patient.
class IssuedCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"2026/12/20261214-101500_0001234_2026-12-14.pdf",
                             "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf",
                             "2026/11/20261130-170001_0001234_2026-11-30.pdf",
                             "2026/12/20261214-101500-2_0009999_2026-12-14.pdf",
                             "2027/01/20270105-083000_0009999_2027-01-05.pdf"})
      WriteFileMakingFolders(archive_ / name, "%PDF-1.4\n");
    WriteFileMakingFolders(archive_ / "2026/12/notes.txt", "not a statement");
    fs::copy(kExample, visit_.Path());
    WriteFileMakingFolders(visit_ / "meisaisho.ini", "archive=" + archive_.string() + "\n");
  }

  // A statement filed without a record: its name tells neither the patient, the amount nor where
  // it went.
  std::string Line(const std::string& at, const std::string& chart, const std::string& date,
                   const std::string& kind, const std::string& name) const {
    return at + "\t" + chart + "\t\t" + date + "\t" + kind + "\t\t\t" + (archive_ / name).string() +
           "\n";
  }

  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  TemporaryFolder visit_;
};

TEST_F(IssuedCommand, ListsTheVisitsStatementsOrAllOfThem) {
  const Outcome visit = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(visit.ExitCode, 0) << visit.Errors;
  EXPECT_EQ(visit.Errors, "");
  EXPECT_EQ(visit.Out, Line("2026-12-14 10:15:00", "0001234", "2026-12-14", "発行",
                            "2026/12/20261214-101500_0001234_2026-12-14.pdf") +
                           Line("2026-12-16 09:00:00", "0001234", "2026-12-14", "再発行",
                                "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf"));

  const Outcome all = Meisaisho("--issued --all --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(all.ExitCode, 0) << all.Errors;
  EXPECT_EQ(all.Out, Line("2026-11-30 17:00:01", "0001234", "2026-11-30", "発行",
                          "2026/11/20261130-170001_0001234_2026-11-30.pdf") +
                         Line("2026-12-14 10:15:00", "0001234", "2026-12-14", "発行",
                              "2026/12/20261214-101500_0001234_2026-12-14.pdf") +
                         Line("2026-12-14 10:15:00", "0009999", "2026-12-14", "発行",
                              "2026/12/20261214-101500-2_0009999_2026-12-14.pdf") +
                         Line("2026-12-16 09:00:00", "0001234", "2026-12-14", "再発行",
                              "2026/12/20261216-090000_0001234_2026-12-14_再発行.pdf") +
                         Line("2027-01-05 08:30:00", "0009999", "2027-01-05", "発行",
                              "2027/01/20270105-083000_0009999_2027-01-05.pdf"));
}

TEST_F(IssuedCommand, TheUsersDataFolderHoldsTheArchiveWithoutASetting) {
  fs::remove(visit_ / "meisaisho.ini");
  const fs::path dataHome = folder_ / "data";
  fs::create_directories(dataHome / "meisaisho");
  fs::rename(archive_, dataHome / "meisaisho" / "issued");
  const Outcome run = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()),
                                "XDG_DATA_HOME=" + Quoted(dataHome.string()));
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 2) << run.Out;
  EXPECT_NE(run.Out.find((dataHome / "meisaisho/issued/2026/12").string()), std::string::npos);
}

TEST_F(IssuedCommand, AnEmptyArchiveListsNothingAndSaysSo) {
  fs::remove_all(archive_);
  for (const char* all : {"", " --all"}) {
    const Outcome run =
        Meisaisho("--issued" + std::string(all) + " --dir " + Quoted(visit_.Path().string()));
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(run.Out, "") << all;
    EXPECT_EQ(run.Errors, "meisaisho: " + archive_.string() + " に発行した明細書はありません\n")
        << all;
  }
}

// Without the visit's chart number and date there is nothing to pick by: the load's messages are
// said, as after any load that ended early; --all needs no visit.
TEST_F(IssuedCommand, AVisitThatCannotBeLoadedListsNothingButAllStillWorks) {
  fs::remove(visit_ / "meistemp");
  const Outcome visit = Meisaisho("--issued --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(visit.ExitCode, 3);
  EXPECT_EQ(visit.Out, "");
  EXPECT_NE(visit.Errors.find("meistempがありません"), std::string::npos) << visit.Errors;
  const Outcome all = Meisaisho("--issued --all --dir " + Quoted(visit_.Path().string()));
  EXPECT_EQ(all.ExitCode, 0) << all.Errors;
  EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), 5);
}

}  // namespace

namespace {

// An archive that cannot be read is no empty archive: --issued says why and exits 6, with or
// without --all.
TEST_F(IssuedCommand, AnArchiveThatCannotBeReadOrFoundExits6AndSaysWhy) {
  const struct {
    const char* What;
    std::string Setting;
    bool FileInItsPlace;
  } cases[] = {
      {"a setting without a folder", "archive=\n", false},
      {"a file where the archive's folder should be", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (!c.Setting.empty()) WriteFileMakingFolders(visit_ / "meisaisho.ini", c.Setting);
    if (c.FileInItsPlace) {
      fs::remove_all(archive_);
      WriteFileMakingFolders(archive_, "not a folder");
    }
    for (const char* all : {"", " --all"}) {
      const Outcome run =
          Meisaisho("--issued" + std::string(all) + " --dir " + Quoted(visit_.Path().string()));
      EXPECT_EQ(run.ExitCode, 6) << all << run.Errors;
      EXPECT_EQ(run.Out, "") << all;
      EXPECT_NE(run.Errors.find("meisaisho: "), std::string::npos) << all;
      EXPECT_EQ(run.Errors.find("に発行した明細書はありません"), std::string::npos) << run.Errors;
    }
  }
}

}  // namespace

namespace {

using meisaisho::testing::FileText;

// The hex SHA-256 of a file, as coreutils computes it.
std::string Sha256Of(const fs::path& file) {
  return meisaisho::testing::RunShell("sha256sum " + Quoted(file.string())).Out.substr(0, 64);
}

// An archive whose statements have their records, as the program files them: the example visit's
// (chart 0001234, 2026/12/14) issued twice, with offsets that put the second before the first by
// their names' local times; a visit whose date differs from the example's only where its name
// cannot tell ("2026-12-14"); and a statement without a record.
class RecordedArchive : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(kExample, visit_.Path()); }

  // Files a PDF and its record under the archive; returns the PDF's path.
  fs::path File(const std::string& name, const std::string& chart, const std::string& patient,
                const std::string& date, const std::string& issuedAt, int issue,
                const std::string& billed) {
    const fs::path pdf = archive_ / (name + ".pdf");
    WriteFileMakingFolders(pdf, "%PDF-1.4 " + name + "\n");
    nlohmann::ordered_json record = {
        {"chartNumber", chart},    {"patientName", patient},
        {"visitDate", date},       {"issuedAt", issuedAt},
        {"issue", issue},          {"destination", {{"queue", "Front"}, {"job", issue}}},
        {"sha256", Sha256Of(pdf)}, {"fields", {{"chartNumber", chart}, {"billedAmount", billed}}},
        {"version", "0.1.0"}};
    // Chained as the program files them: each record links to the one filed before it, and the
    // archive notes the newest.
    if (chained_) {
      record["previous"] = newest_.empty()
                               ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json{{"record", newest_},
                                                        {"sha256", Sha256Of(archive_ / newest_)}};
    }
    WriteFileMakingFolders(archive_ / (name + ".json"), record.dump(2) + "\n");
    if (chained_) {
      newest_ = name + ".json";
      WriteFileMakingFolders(archive_ / ".newest-record",
                             newest_ + "\n" + Sha256Of(archive_ / newest_) + "\n");
    }
    return pdf;
  }

  void FileAll() {
    first_ = File("2026/12/20261216-090000_0001234_2026-12-14", "0001234", "山田\t太郎\n\x01",
                  "2026/12/14", "2026-12-16T09:00:00+09:00", 1, "7640 円");
    // 2026-12-16 00:30 UTC: after the first, though its name's time is earlier.
    second_ = File("2026/12/20261215-233000_0001234_2026-12-14_再発行", "0001234", "山田　太郎",
                   "2026/12/14", "2026-12-15T23:30:00-01:00", 2, "7000 円");
    other_ = File("2026/12/20261216-100000_0001234_2026-12-14", "0001234", "山田　太郎",
                  "2026-12-14", "2026-12-16T10:00:00+09:00", 1, "100 円");
  }

  // The meisaisho run on the visit, the archive in the user's data folder, in Japan's time (for
  // the names' times of statements without a record).
  Outcome Run(const std::string& options) const {
    return Meisaisho(options + " --dir " + Quoted(visit_.Path().string()),
                     "TZ=Asia/Tokyo XDG_DATA_HOME=" + Quoted(dataHome_.string()));
  }

  TemporaryFolder folder_;
  // Not UTF-8: shown as U+FFFD.
  fs::path dataHome_ = folder_ / "data\xff";
  fs::path archive_ = dataHome_ / "meisaisho/issued";
  TemporaryFolder visit_;
  fs::path first_, second_, other_;
  bool chained_ = false;
  std::string newest_;  // the newest record filed, under the archive
};

std::string Shown(const fs::path& path) {
  std::string shown = path.string();
  shown.replace(shown.find('\xff'), 1, "\xEF\xBF\xBD");
  return shown;
}

TEST_F(RecordedArchive, ListsFromTheRecordsInTheOrderOfIssueEachOnOneLine) {
  FileAll();
  const Outcome visit = Run("--issued");
  EXPECT_EQ(visit.ExitCode, 0) << visit.Errors;
  EXPECT_EQ(
      visit.Out,
      "2026-12-16 09:00:00\t0001234\t山田\\t太郎\\n\\x01\t2026/12/14\t発行\t7640 円\tFront-1\t" +
          Shown(first_) + "\n" +
          "2026-12-15 23:30:00\t0001234\t山田　太郎\t2026/12/14\t再発行 (2)\t7000 円\tFront-2\t" +
          Shown(second_) + "\n");

  // The visit of "2026-12-14" is another visit, for all its name looks alike.
  const Outcome all = Run("--issued --all");
  EXPECT_EQ(all.ExitCode, 0) << all.Errors;
  EXPECT_EQ(std::count(all.Out.begin(), all.Out.end(), '\n'), 3);
  EXPECT_NE(all.Out.find("\t2026-12-14\t発行\t100 円\tFront-1\t" + Shown(other_) + "\n"),
            std::string::npos)
      << all.Out;
}

TEST_F(RecordedArchive, JsonPrintsTheRecordsAsOneArray) {
  FileAll();
  const struct {
    const char* Options;
    std::vector<fs::path> Statements;
  } cases[] = {
      {"--issued --json", {first_, second_}},
      {"--issued --all --json", {first_, second_, other_}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    [&] {  // an assertion that fails ends this row, not the others
      const Outcome run = Run(c.Options);
      EXPECT_EQ(run.ExitCode, 0) << run.Errors;
      const nlohmann::json records = nlohmann::json::parse(run.Out, nullptr, false);
      ASSERT_TRUE(records.is_array()) << run.Out;
      ASSERT_EQ(records.size(), c.Statements.size());
      for (std::size_t i = 0; i < records.size(); ++i) {
        fs::path record = c.Statements[i];
        EXPECT_EQ(records[i], nlohmann::json::parse(FileText(record.replace_extension(".json"))));
      }
    }();
  }
}

// --verify checks each PDF against its record: a clean archive exits 0; a PDF changed by one
// byte, one whose record is gone and a record whose PDF is gone are each named, and exit 6.
TEST_F(RecordedArchive, VerifyNamesEveryPdfThatDisagreesWithItsRecord) {
  FileAll();
  const Outcome clean = Run("--issued --all --verify");
  EXPECT_EQ(clean.ExitCode, 0) << clean.Errors;
  EXPECT_EQ(clean.Out, "");
  EXPECT_NE(clean.Errors.find("3 件の明細書がすべて記録と一致しました"), std::string::npos)
      << clean.Errors;

  std::string changed = FileText(first_);
  changed[5] ^= 1;
  WriteFileMakingFolders(first_, changed);
  fs::path recordOfSecond = second_, recordOfOther = other_;
  fs::remove(recordOfSecond.replace_extension(".json"));
  fs::remove(other_);
  const Outcome all = Run("--issued --all --verify");
  EXPECT_EQ(all.ExitCode, 6) << all.Errors;
  // The second, without its record, is ordered by its name's local time: before the first.
  EXPECT_EQ(all.Out, "記録のない PDF\t" + Shown(second_) + "\n" + "記録と違う PDF\t" +
                         Shown(first_) + "\n" + "PDF のない記録\t" +
                         Shown(recordOfOther.replace_extension(".json")) + "\n");
  EXPECT_NE(all.Errors.find("3 件のうち 3 件が記録と一致しません"), std::string::npos)
      << all.Errors;

  // The visit's own: the other visit's record is not its concern; the second's PDF, without a
  // record, counts as the visit's by its name.
  const Outcome visit = Run("--issued --verify");
  EXPECT_EQ(visit.ExitCode, 6) << visit.Errors;
  EXPECT_EQ(visit.Out,
            "記録のない PDF\t" + Shown(second_) + "\n" + "記録と違う PDF\t" + Shown(first_) + "\n");
}

}  // namespace

namespace {

fs::path RecordOf(fs::path pdf) {
  return pdf.replace_extension(".json");
}

// A record's text changed by hand, as an editor would save it.
void EditRecord(const fs::path& record, const std::function<void(nlohmann::ordered_json&)>& edit) {
  nlohmann::ordered_json json = nlohmann::ordered_json::parse(FileText(record));
  edit(json);
  WriteFileMakingFolders(record, json.dump(2) + "\n");
}

// Each record is vouched for by the next one's link, the newest by the archive's note: an edit of
// any record's text is named, whichever record it was, and exits 6; an untouched archive agrees.
TEST_F(RecordedArchive, VerifyNamesARecordWhoseTextWasChangedSinceItWasFiled) {
  const struct {
    const char* What;
    std::function<void()> Change;
    std::function<std::string()> Said;
  } cases[] = {
      {"nothing", [] {}, [] { return std::string(); }},
      {"the billed amount of the first",
       [this] {
         EditRecord(RecordOf(first_), [](auto& json) { json["fields"]["billedAmount"] = "70 円"; });
       },
       [this] { return "書き換えられた記録\t" + Shown(RecordOf(first_)) + "\n"; }},
      {"the patient's name and issue number of the newest",
       [this] {
         EditRecord(RecordOf(other_), [](auto& json) {
           json["patientName"] = "別人";
           json["issue"] = 1;
         });
       },
       [this] { return "書き換えられた記録\t" + Shown(RecordOf(other_)) + "\n"; }},
      {"the link of the second to the first",
       [this] {
         EditRecord(RecordOf(second_),
                    [](auto& json) { json["previous"]["sha256"] = std::string(64, 'a'); });
       },
       [this] { return "書き換えられた記録\t" + Shown(RecordOf(second_)) + "\n"; }},
      {"the second taken away with its PDF",
       [this] {
         fs::remove(RecordOf(second_));
         fs::remove(second_);
       },
       [this] { return "前の記録がない記録\t" + Shown(RecordOf(other_)) + "\n"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    chained_ = true;
    newest_.clear();
    FileAll();
    c.Change();
    const Outcome run = Run("--issued --all --verify");
    const std::string said = c.Said();
    EXPECT_EQ(run.Out, said) << run.Errors;
    EXPECT_EQ(run.ExitCode, said.empty() ? 0 : 6) << run.Errors;
  }
  // The visit's own check follows the chain through the other visit's records.
  fs::remove_all(archive_);
  newest_.clear();
  FileAll();
  EditRecord(RecordOf(first_), [](auto& json) { json["rows"] = {{"基本", "再診料", "1", "1"}}; });
  const Outcome visit = Run("--issued --verify");
  EXPECT_EQ(visit.ExitCode, 6) << visit.Errors;
  EXPECT_EQ(visit.Out, "書き換えられた記録\t" + Shown(RecordOf(first_)) + "\n");
}

// The archive's note vouches for its newest record, which no later record vouches for yet: taken
// away with its PDF it is named, by the check of the visit as much as by --all, whichever visit's
// it was, and exits 6; an untouched archive agrees.
TEST_F(RecordedArchive, VerifyNamesTheNewestRecordWhenItIsGone) {
  chained_ = true;
  const auto takeAway = [](const fs::path& pdf) {
    fs::remove(pdf);
    fs::remove(RecordOf(pdf));
    return RecordOf(pdf);
  };
  const struct {
    const char* What;
    bool OtherVisitToo;  // the other visit's statement filed last, as the archive's newest
    std::function<fs::path()> Change;  // the record taken away; empty for none
  } cases[] = {
      {"nothing", false, [] { return fs::path(); }},
      {"the visit's reissue, the newest", false, [&] { return takeAway(second_); }},
      {"another visit's statement, the newest", true, [&] { return takeAway(other_); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    newest_.clear();
    first_ = File("2026/12/20261216-090000_0001234_2026-12-14", "0001234", "山田　太郎",
                  "2026/12/14", "2026-12-16T09:00:00+09:00", 1, "7640 円");
    second_ = File("2026/12/20261217-090000_0001234_2026-12-14_再発行", "0001234", "山田　太郎",
                   "2026/12/14", "2026-12-17T09:00:00+09:00", 2, "7640 円");
    if (c.OtherVisitToo) {
      other_ = File("2026/12/20261218-100000_0009999_2026-12-18", "0009999", "鈴木　花子",
                    "2026/12/18", "2026-12-18T10:00:00+09:00", 1, "100 円");
    }
    const fs::path gone = c.Change();
    const std::string said = gone.empty() ? "" : "なくなった記録\t" + Shown(gone) + "\n";
    for (const char* options : {"--issued --verify", "--issued --all --verify"}) {
      const Outcome run = Run(options);
      EXPECT_EQ(run.Out, said) << options << "\n" << run.Errors;
      EXPECT_EQ(run.ExitCode, gone.empty() ? 0 : 6) << options << "\n" << run.Errors;
      // The statements left agree with their records; the summary says what is wrong all the same.
      EXPECT_EQ(run.Errors.find("記録と一致しましたが、保存先の最新の記録がなくなっています") !=
                    std::string::npos,
                !gone.empty())
          << options << "\n"
          << run.Errors;
    }
  }
}

// Each line says where its statement went, as its record names it: a print's queue and job, a PDF
// file (named "pdfFile" by records of PDF files filed before "pdf"), or nothing the record says.
TEST_F(RecordedArchive, EachLineSaysWhereItsStatementWent) {
  const struct {
    const char* What;
    nlohmann::ordered_json Destination;  // null: the record has none
    std::string Shown;
  } cases[] = {
      {"a print", {{"queue", "Back"}, {"job", 9}}, "Back-9"},
      {"a PDF file", {{"pdf", "/home/clinic/送付/山田\t.pdf"}}, "/home/clinic/送付/山田\\t.pdf"},
      {"a PDF file of an older record", {{"pdfFile", "/tmp/old.pdf"}}, "/tmp/old.pdf"},
      {"none", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(archive_);
    FileAll();
    EditRecord(RecordOf(first_), [&c](auto& json) {
      if (c.Destination.is_null())
        json.erase("destination");
      else
        json["destination"] = c.Destination;
    });
    const Outcome run = Run("--issued");
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_NE(run.Out.find("\t発行\t7640 円\t" + c.Shown + "\t" + Shown(first_) + "\n"),
              std::string::npos)
        << run.Out;
  }
}

// A record whose PDF is missing is listed as such, not left out; a record that cannot be read is
// listed by its name and said, exit 6.
TEST_F(RecordedArchive, ARecordWithoutItsPdfOrThatCannotBeReadIsListed) {
  FileAll();
  fs::remove(other_);
  const Outcome lone = Run("--issued --all");
  EXPECT_EQ(lone.ExitCode, 0) << lone.Errors;
  EXPECT_NE(lone.Out.find("\t2026-12-14\t発行\t100 円\tFront-1\tPDFなし (" +
                          Shown(RecordOf(other_)) + ")\n"),
            std::string::npos)
      << lone.Out;

  // No JSON; and for an account that may not read it (the tests run as root, who reads all).
  WriteFileMakingFolders(RecordOf(first_), "{\"chartNumber\": ");
  const Outcome broken = Run("--issued");
  EXPECT_EQ(broken.ExitCode, 6);
  EXPECT_EQ(std::count(broken.Out.begin(), broken.Out.end(), '\n'), 2) << broken.Out;
  EXPECT_NE(broken.Errors.find("発行の記録 " + Shown(RecordOf(first_)) +
                               " を読めません: 記録として読めません"),
            std::string::npos)
      << broken.Errors;

  FileAll();
  for (fs::path folder = RecordOf(first_).parent_path(); folder != folder_.Path().parent_path();
       folder = folder.parent_path())
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(visit_.Path(),
                  fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(RecordOf(first_), fs::perms::none);
  Outcome closed;
  const int asNobody = meisaisho::testing::RunAsNobody([&] {
    closed = Run("--issued --all");
    if (closed.ExitCode != 6) return 1;
    return closed.Errors.find("発行の記録 " + Shown(RecordOf(first_)) +
                              " を読めません: 読む権限がありません") != std::string::npos
               ? 0
               : 2;
  });
  if (asNobody == 101) GTEST_SKIP() << "cannot become the user nobody";
  EXPECT_EQ(asNobody, 0) << "1: not exit 6, 2: the record not said";
}

}  // namespace
