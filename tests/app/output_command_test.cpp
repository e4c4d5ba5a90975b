// The built meisaisho writing its PDF and its dump where writing fails: full disks, /dev/full, no
// folder, and loads that ended early. Nothing may pass for a success, and an old file stays byte
// for byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/as_nobody.h"
#include "support/command_run.h"
#include "support/files.h"
#include "support/meisaisho_run.h"
#include "support/pdf_reading.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using meisaisho::testing::FileNames;
using meisaisho::testing::FileText;
using meisaisho::testing::Quoted;
using meisaisho::testing::SmallFileSystem;
using meisaisho::testing::TemporaryFolder;
using meisaisho::testing::WriteFile;

const fs::path kFixtures = MEISAISHO_FIXTURES_DIR;
const fs::path kExample = MEISAISHO_EXAMPLE_DIR;

using meisaisho::testing::Meisaisho;
using meisaisho::testing::Outcome;

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Where the PDF cannot be written, or must not be: the exit status, the message, and the old
// file as it was with nothing beside it.
TEST(PdfCommand, WritesNothingWhereItCannotOrMustNot) {
  SmallFileSystem disk("32k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  const std::string old = "%PDF-1.4 an old statement\n" + std::string(8 * 1024, 'o');
  WriteFile(disk / "statement.pdf", old);
  const TemporaryFolder folder;
  WriteFile(folder / "statement.pdf", old);
  const fs::path bad = kFixtures / "visits" / "bad_amount";
  const TemporaryFolder withoutRecord;
  fs::copy(kFixtures / "visits" / "first_visit", withoutRecord.Path());
  fs::remove(withoutRecord / "meistemp");
  const TemporaryFolder cutRecord;
  fs::copy(kExample, cutRecord.Path());
  const std::string record = FileText(cutRecord / "meistemp");
  WriteFile(cutRecord / "meistemp", record.substr(0, record.size() - 7));

  const struct {
    const char* What;
    fs::path Target;
    fs::path Visit;
    int ExitCode;
    std::string Message;  // in standard error
  } cases[] = {
      {"a full disk", disk / "statement.pdf", kExample, 4,
       "meisaisho: PDF ファイル " + (disk / "statement.pdf").string() +
           " に書き込めません: ディスクがいっぱいです\n"},
      {"/dev/full", "/dev/full", kExample, 4,
       "meisaisho: PDF ファイル /dev/full に書き込めません: ディスクがいっぱいです\n"},
      {"no such folder", folder / "missing" / "statement.pdf", kExample, 4,
       "フォルダがありません\n"},
      {"a load that ended at an error", folder / "statement.pdf", bad, 3,
       "'４５０円' は数値ではありません\n"},
      {"a load that ended at a missing file", folder / "statement.pdf", withoutRecord.Path(), 3,
       "meistempがありません\nフォルダ: " + withoutRecord.Path().string() +
           "\n請求システムで会計を終えてから、もう一度開いて下さい\n"},
      {"a detail record cut short", folder / "statement.pdf", cutRecord.Path(), 3,
       "meistempが途中で切れています。請求システムの会計が終わってから、もう一度開いて下さい\n"
       "フォルダ: " +
           cutRecord.Path().string() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const fs::path parent = c.Target.parent_path();
    const std::vector<std::string> before =
        fs::is_directory(parent) ? FileNames(parent) : std::vector<std::string>{};
    const Outcome run =
        Meisaisho("--pdf " + Quoted(c.Target.string()) + " --dir " + Quoted(c.Visit.string()));
    EXPECT_EQ(run.ExitCode, c.ExitCode) << c.What << ": " << run.Errors;
    EXPECT_TRUE(
        run.Errors.size() >= c.Message.size() &&
        run.Errors.compare(run.Errors.size() - c.Message.size(), c.Message.size(), c.Message) == 0)
        << c.What << ": " << run.Errors;
    if (c.ExitCode == 4) {
      EXPECT_EQ(Lines(run.Errors), 1) << c.What << ": " << run.Errors;
    }
    EXPECT_EQ(run.Out, "") << c.What;
    if (c.Target != "/dev/full" && fs::is_directory(parent)) {
      EXPECT_EQ(FileText(c.Target), old) << c.What;
      EXPECT_EQ(FileNames(parent), before) << c.What;
    }
  }
  // The messages of a load that ended early are those the window would have shown, in order.
  const Outcome early =
      Meisaisho("--pdf " + Quoted((folder / "other.pdf").string()) + " --dir " + Quoted(bad));
  EXPECT_EQ(early.Errors,
            "設定ファイルがないので通常使うプリンタで印刷します\n"
            "医院名、電話、プリンタ等を入力後設定ボタンを押し一度終了して下さい\n"
            "'４５０円' は数値ではありません\n");
  EXPECT_FALSE(fs::exists(folder / "other.pdf"));
}

// A PDF written over an old one takes its place whole, with the old file's mode; one written to
// standard output goes there as it is.
TEST(PdfCommand, ReplacesAnOldFileWholeOrWritesToStandardOutput) {
  const TemporaryFolder folder;
  const fs::path pdf = folder / "statement.pdf";
  WriteFile(pdf, "old");
  fs::permissions(pdf, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const Outcome written = Meisaisho("--pdf " + Quoted(pdf.string()) + " --dir " + Quoted(kExample));
  EXPECT_EQ(written.ExitCode, 0) << written.Errors;
  EXPECT_EQ(written.Errors, "");
  const std::string bytes = FileText(pdf);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(FileNames(folder.Path()), std::vector<std::string>{"statement.pdf"});

  const Outcome piped = Meisaisho("--pdf /dev/stdout --dir " + Quoted(kExample));
  EXPECT_EQ(piped.ExitCode, 0) << piped.Errors;
  EXPECT_EQ(piped.Out.substr(0, 5), "%PDF-");
  EXPECT_NE(piped.Out.find("%%EOF"), std::string::npos);
}

// A host file that is malformed ends the load with a message naming the file and the line: the
// statement it would give looks right and is not, so no PDF is written.
// A standard stream the caller closed is opened on /dev/null before anything else, so the file the
// program opens next is never it: a PDF written to the closed stream's device goes nowhere, and
// nothing meant for the stream can land in a statement.
TEST(PdfCommand, AClosedStandardStreamIsNoFileTheProgramWrites) {
  const TemporaryFolder runtime;
  const std::pair<const char*, const char*> cases[] = {{">&-", "/dev/stdout"},
                                                       {"2>&-", "/dev/stderr"}};
  for (const auto& [redirection, device] : cases) {
    SCOPED_TRACE(redirection);
    const auto run = meisaisho::testing::RunShell(
        "export CUPS_SERVER=/nonexistent/cups.sock QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" +
        Quoted(runtime.Path().string()) + "; " + Quoted(std::string(MEISAISHO_BINARY)) + " --pdf " +
        device + " --dir " + Quoted(kExample.string()) + " " + redirection + "; echo \"exit $?\"");
    EXPECT_NE(run.Out.find("exit 0"), std::string::npos) << run.Out;
  }
}

// Run by the billing system, where the session names no runtime folder, the program says nothing
// in English on standard error.
TEST(PdfCommand, SaysNothingOfARuntimeFolderTheSessionDoesNotName) {
  const TemporaryFolder out;
  const Outcome run = Meisaisho(
      "--pdf " + Quoted((out / "statement.pdf").string()) + " --dir " + Quoted(kExample.string()),
      "XDG_RUNTIME_DIR=");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(run.Errors, "");
}

TEST(PdfCommand, AMalformedHostFileIsNeverWrittenAsAStatement) {
  const std::string summary = FileText(kExample / "meisai.txt");
  const std::string record = FileText(kExample / "meistemp");
  const std::string config = FileText(kExample / "qor.ini");
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const struct {
    const char* What;
    const char* File;
    std::string Bytes;
    std::string Said;
  } cases[] = {
      {"a summary line of 14 fields", "meisai.txt",
       replaced(summary, "0,0,0,0,0,0,2635,0,0,0,7910", "0,0,0,0,0,0,2635"),
       "meisai.txt の 3 行目: 項目が 14 個しかありません"},
      {"a negative amount", "meisai.txt", replaced(summary, ",7910", ",-7910"),
       "meisai.txt の 3 行目: 負担金額 -7910 が負の数です"},
      {"points beyond 32 bits", "meisai.txt", replaced(summary, ",2635,", ",99999999999,"),
       "数値 '99999999999' が大きすぎます"},
      {"a code line past 1 MiB", "meistemp",
       replaced(record, "#K1", "#K1" + std::string(1u << 20, '0')), "(コード行) が "},
      {"qor.ini cut short", "qor.ini", config.substr(0, config.size() - 1),
       "qor.iniが途中で切れています"},
      // The next visit's summary beside this one's record.
      {"the summary of another day", "meisai.txt", replaced(summary, "2026/12/14", "2026/12/10"),
       "meisai.txt の診療日 2026/12/10 と meistemp の診療日 2026/12/14 が違います"},
      {"a record without codes while the visit has points", "meistemp",
       record.substr(0, record.rfind("\n!") + 1) + "!20261214 \r\n",
       "明細書に項目が 1 行もありませんが、合計点数は 2635 点 です"},
      {"a '!' line inside the item index", "meistemp",
       replaced(record, "\r\nx25\r\n", "\r\n!x25\r\n"),
       "コード行 ('!' で始まる行) として読まれましたが"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const TemporaryFolder visit;
    fs::copy(kExample, visit.Path());
    WriteFile(visit / c.File, c.Bytes);
    const TemporaryFolder out;
    const Outcome run = Meisaisho("--pdf " + Quoted((out / "statement.pdf").string()) + " --dir " +
                                  Quoted(visit.Path().string()));
    EXPECT_EQ(run.ExitCode, 3) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
    EXPECT_EQ(FileNames(out.Path()), std::vector<std::string>{});
  }
}

// The work folder's own files are never a PDF's target, however the path names them: the visit
// and the clinic's settings would be lost.
TEST(PdfCommand, NeverWritesOverTheWorkFolderFiles) {
  const TemporaryFolder visit;
  fs::copy(kExample, visit.Path());
  fs::create_symlink(visit / "meisai.txt", visit / "link.pdf");
  const struct {
    const char* What;
    std::string Arguments;
    const char* Named;
    const char* Kept;
  } cases[] = {
      {"the detail record", "--pdf " + Quoted((visit / "meistemp").string()), "meistemp",
       "meistemp"},
      {"the host configuration by another spelling",
       "--pdf " + Quoted((visit / "." / "qor.ini").string()), "qor.ini", "qor.ini"},
      {"a link to the patient summary", "--pdf " + Quoted((visit / "link.pdf").string()),
       "meisai.txt", "meisai.txt"},
      {"the settings, as the yearly summary",
       "--yearly 2026 --pdf " + Quoted((visit / "dorvex.ini").string()), "dorvex.ini",
       "dorvex.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string before = FileText(visit / c.Kept);
    const Outcome run = Meisaisho(c.Arguments + " --dir " + Quoted(visit.Path().string()));
    EXPECT_EQ(run.ExitCode, 2) << run.Errors;
    EXPECT_NE(run.Errors.find(std::string("作業フォルダの ") + c.Named + " です"),
              std::string::npos)
        << run.Errors;
    EXPECT_EQ(FileText(visit / c.Kept), before);
  }
}

// The dump's every byte must reach its file: a full disk or /dev/full is a failure with a message.
TEST(DumpCommand, AWriteThatFailsExitsWith4AndSaysWhy) {
  SmallFileSystem disk("4k");
  if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
  WriteFile(disk / "filler", std::string(4096, 'f'));  // the disk is full from the start
  const struct {
    const char* What;
    std::string Redirection;
    fs::path Visit;
  } cases[] = {
      {"/dev/full", ">/dev/full", kExample},
      {"a full disk", ">" + Quoted((disk / "dump.json").string()), kExample},
      {"a full disk after a load that ended early", ">" + Quoted((disk / "dump.json").string()),
       kFixtures / "visits" / "bad_amount"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Outcome run = Meisaisho("--dump --dir " + Quoted(c.Visit.string()) + " " + c.Redirection);
    EXPECT_EQ(run.ExitCode, 4) << c.What;
    EXPECT_EQ(run.Errors, "meisaisho: 標準出力に書き込めません: ディスクがいっぱいです\n")
        << c.What;
  }
}

}  // namespace

namespace {

// A statement that is not the whole visit is never printed: --print checks the load before it
// looks for a printer, so even without any print server it exits 3 with the load's reason, and
// never 5 for want of a printer.
TEST(PrintCommand, AStatementThatIsNotWholeIsNeverPrinted) {
  const TemporaryFolder withoutRecord;
  fs::copy(kExample, withoutRecord.Path());
  fs::remove(withoutRecord / "meistemp");
  const TemporaryFolder cutSummary;
  fs::copy(kExample, cutSummary.Path());
  const std::string summary = FileText(cutSummary / "meisai.txt");
  WriteFile(cutSummary / "meisai.txt", summary.substr(0, summary.size() - 3));
  const struct {
    const char* What;
    fs::path Visit;
    std::string Said;
  } cases[] = {
      {"a load that ended at a missing file", withoutRecord.Path(), "meistempがありません"},
      {"a patient summary cut short", cutSummary.Path(), "meisai.txtが途中で切れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Outcome run = Meisaisho("--print --dir " + Quoted(c.Visit.string()));
    EXPECT_EQ(run.ExitCode, 3) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Out, "");
  }
}

}  // namespace

namespace {

using meisaisho::testing::kNoGroup;
using meisaisho::testing::WriteFileMakingFolders;

// The statements under an archive's folder, each PDF with its record, in the order of their issue
// numbers.
struct Archived {
  fs::path Pdf;
  nlohmann::json Record;
};
std::vector<Archived> ArchivedOf(const fs::path& archive) {
  std::vector<Archived> found;
  if (!fs::is_directory(archive)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(archive)) {
    if (entry.path().extension() != ".pdf") continue;
    fs::path record = entry.path();
    found.push_back(
        {entry.path(), nlohmann::json::parse(FileText(record.replace_extension(".json")))});
  }
  std::sort(found.begin(), found.end(), [](const Archived& a, const Archived& b) {
    return a.Record.value("issue", 0) < b.Record.value("issue", 0);
  });
  return found;
}

// A visit whose archive is a folder of the test's own (meisaisho.ini).
class PdfIssueCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kExample, visit_.Path());
    WriteFile(visit_ / "meisaisho.ini", "archive=" + archive_.string() + "\n");
  }
  Outcome Run(const std::string& options) const {
    return Meisaisho(options + " --dir " + Quoted(visit_.Path().string()));
  }

  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  TemporaryFolder visit_;
};

// A PDF given as an issue is kept: exactly its bytes, with a record that names the file; the
// visit's second is its reissue, marked on its pages and in its name. A plain --pdf is a draft
// and keeps nothing. --issued says where each went.
TEST_F(PdfIssueCommand, KeepsExactlyThePdfGivenAndNumbersItsIssues) {
  const Outcome draft = Run("--pdf " + Quoted((folder_ / "draft.pdf").string()));
  EXPECT_EQ(draft.ExitCode, 0) << draft.Errors;
  EXPECT_TRUE(ArchivedOf(archive_).empty());

  const fs::path given[] = {folder_ / "first.pdf", folder_ / "second.pdf"};
  for (const fs::path& file : given) {
    const Outcome run = Run("--pdf " + Quoted(file.string()) + " --issue");
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Errors, "");
    EXPECT_EQ(run.Out, "");  // the file may be standard output itself
  }
  const std::vector<Archived> archived = ArchivedOf(archive_);
  ASSERT_EQ(archived.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(given[i]);
    EXPECT_EQ(archived[i].Record["issue"], static_cast<int>(i) + 1);
    EXPECT_EQ(archived[i].Record["destination"], nlohmann::json({{"pdf", given[i].string()}}));
    const std::string bytes = FileText(given[i]);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_TRUE(FileText(archived[i].Pdf) == bytes);
  }
  EXPECT_EQ(archived[0].Pdf.filename().string().find("再発行"), std::string::npos);
  EXPECT_TRUE(archived[1].Pdf.filename().string().ends_with("_再発行.pdf"))
      << archived[1].Pdf.filename();
  EXPECT_EQ(meisaisho::testing::PdfText(given[0]).find("再発行"), std::string::npos);
  EXPECT_NE(meisaisho::testing::PdfText(given[1]).find("再発行"), std::string::npos);

  // Each PDF agrees with the hash in its record, and the records' chain holds.
  const Outcome verified = Run("--issued --verify");
  EXPECT_EQ(verified.ExitCode, 0) << verified.Errors << verified.Out;

  const Outcome listed = Run("--issued");
  EXPECT_EQ(listed.ExitCode, 0) << listed.Errors;
  const std::size_t end = listed.Out.find('\n');
  ASSERT_NE(end, std::string::npos) << listed.Out;
  const std::string first = listed.Out.substr(0, end + 1), second = listed.Out.substr(end + 1);
  EXPECT_TRUE(first.ends_with("\t発行\t7910 円\t" + given[0].string() + "\t" +
                              archived[0].Pdf.string() + "\n"))
      << first;
  EXPECT_TRUE(second.ends_with("\t再発行 (2)\t7910 円\t" + given[1].string() + "\t" +
                               archived[1].Pdf.string() + "\n"))
      << second;
}

// An issue that cannot be numbered, or whose file cannot be written, gives nothing and keeps
// nothing; nor does a statement that is not the whole visit.
TEST_F(PdfIssueCommand, WritesAndKeepsNothingWhereTheIssueCannotBeMade) {
  const fs::path target = folder_ / "statement.pdf";
  const struct {
    const char* What;
    std::function<void()> Prepare;
    fs::path File;
    int ExitCode;
    std::string Said;
  } cases[] = {
      {"an archive that names no folder",
       [this] { WriteFile(visit_ / "meisaisho.ini", "archive=\n"); }, target, 6, "meisaisho: "},
      {"a file where the archive's folder should be",
       [this] { WriteFileMakingFolders(archive_, "not a folder"); }, target, 6,
       "はフォルダではありません"},
      {"an archive anyone may write to",
       [this] {
         fs::create_directories(archive_);
         fs::permissions(archive_, fs::perms::all);
       },
       target, 6, "には誰でも書き込めるため、発行の記録を誰にでも差し替えられてしまいます"},
      {"a full device", [] {}, "/dev/full", 4,
       "meisaisho: PDF ファイル /dev/full に書き込めません: ディスクがいっぱいです\n"},
      {"a load that ended at a missing file", [this] { fs::remove(visit_ / "meistemp"); }, target,
       3, "meistempがありません"},
      {"a detail record cut short",
       [this] {
         const std::string record = FileText(visit_ / "meistemp");
         WriteFile(visit_ / "meistemp", record.substr(0, record.size() - 7));
       },
       target, 3, "meistempが途中で切れています"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove_all(visit_.Path());
    fs::remove_all(archive_);
    fs::remove(target);
    SetUp();
    c.Prepare();
    const Outcome run = Run("--pdf " + Quoted(c.File.string()) + " --issue");
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(fs::exists(target));
    if (fs::is_directory(archive_)) {
      EXPECT_TRUE(ArchivedOf(archive_).empty());
    }
    // An archive that could not be used was not even locked.
    if (c.ExitCode == 6) {
      EXPECT_FALSE(fs::exists(archive_ / ".lock"));
    }
  }
}

// No PDF is written into the archive, by any spelling or link, as a draft, an issue's own file or
// a yearly summary: it would take an issued statement's place. A usage error, and the archive
// stays byte for byte.
TEST_F(PdfIssueCommand, NeverWritesIntoTheArchive) {
  ASSERT_EQ(Run("--pdf " + Quoted((folder_ / "sent.pdf").string()) + " --issue").ExitCode, 0);
  const std::vector<Archived> archived = ArchivedOf(archive_);
  ASSERT_EQ(archived.size(), 1u);
  const fs::path issued = archived[0].Pdf;
  const fs::path month = issued.parent_path();
  fs::create_directory_symlink(month, folder_ / "month");
  fs::create_symlink(issued, folder_ / "link.pdf");
  const auto snapshot = [this] {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(archive_))
      files.emplace_back(entry.path().string(),
                         entry.is_regular_file() ? FileText(entry.path()) : std::string("/"));
    std::sort(files.begin(), files.end());
    return files;
  };
  const auto before = snapshot();
  const struct {
    const char* What;
    std::string Command;
    fs::path Named;
  } cases[] = {
      {"an issued statement", "--pdf", issued},
      {"by way of ..", "--pdf", month / ".." / month.filename() / issued.filename()},
      {"through a linked folder", "--pdf", folder_ / "month" / issued.filename()},
      {"through a link to the file", "--pdf", folder_ / "link.pdf"},
      {"relative to the current folder", "--pdf", fs::relative(issued)},
      {"the archive's folder itself", "--pdf", archive_},
      {"the archive's note of its newest record", "--pdf", archive_ / ".newest-record"},
      {"a new name in a month", "--pdf", month / "new.pdf"},
      {"an issue's own file", "--issue --pdf", month / "sent.pdf"},
      {"the yearly summary", "--yearly 2026 --pdf", issued},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const Outcome run = Run(c.Command + " " + Quoted(c.Named.string()));
    EXPECT_EQ(run.ExitCode, 2) << run.Errors;
    EXPECT_EQ(run.Out, "");
    EXPECT_TRUE(run.Errors.starts_with("meisaisho: PDF ファイル「" + c.Named.string() +
                                       "」は発行した明細書の保存先 " + archive_.string() +
                                       " の中にあります。保存先の外のファイル名を指定して下さい\n"))
        << run.Errors;
    EXPECT_TRUE(snapshot() == before);
  }
  // Beside the archive, a name that only begins like it is no part of it.
  const Outcome beside = Run("--pdf " + Quoted(archive_.string() + "-draft.pdf"));
  EXPECT_EQ(beside.ExitCode, 0) << beside.Errors;
}

// In the clinic's shared folder (2775: the group writes, everyone reads) every folder and file of
// an issue is the group's, and no other account may read a patient's statement.
TEST_F(PdfIssueCommand, ASharedArchiveGivesOtherAccountsNothing) {
  fs::create_directories(archive_);
  ASSERT_EQ(::chown(archive_.c_str(), static_cast<uid_t>(-1), kNoGroup), 0);
  ASSERT_EQ(::chmod(archive_.c_str(), 02775), 0);
  const Outcome run = Run("--pdf " + Quoted((folder_ / "sent.pdf").string()) + " --issue");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(archive_)) {
    struct stat status {};
    ASSERT_EQ(::stat(entry.path().c_str(), &status), 0) << entry.path();
    EXPECT_EQ(status.st_gid, kNoGroup) << entry.path();
    EXPECT_EQ(status.st_mode & 07777, entry.is_directory() ? 02770u : 0660u) << entry.path();
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  // The year, the month, the PDF, its record, the lock and the note of the newest record.
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files[0], ".lock");
  EXPECT_EQ(files[1], ".newest-record");
}

}  // namespace
