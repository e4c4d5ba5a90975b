// The built meisaisho writing a patient's yearly payment statement from the archive's records: each
// visit of the chart number once with its latest issue's amounts, counted by 領収日 or by visit
// date, 保険診療 and 保険外 apart, read back from the PDF with pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/meisaisho_run.h"
#include "support/temp_folder.h"
#include "visit/issued_archive.h"
#include "visit/issued_record.h"
#include "visit/load_sequence.h"

namespace {

namespace fs = std::filesystem;
using meisaisho::testing::Meisaisho;
using meisaisho::testing::Outcome;
using meisaisho::testing::Quoted;
using meisaisho::testing::RunShell;
using meisaisho::testing::TemporaryFolder;

const fs::path kExample = MEISAISHO_EXAMPLE_DIR;

// One issue of a visit as the archive keeps it.
struct Issue {
  std::string Chart, Date;
  int Number;
  std::string Copay, Billed;  // as printed
  std::string Remarks = {};
  std::string Receipt = {};  // 領収日; the visit date when empty
};

// An archive beside a copy of the example visit (chart 0001234), its records written by the same
// writer an issue uses, from the example's document with the issue's chart, date and amounts.
class YearlyCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(kExample, visit_.Path());
    std::ofstream(visit_ / "meisaisho.ini") << "archive=" << archive_.string() << "\n";
    ASSERT_TRUE(meisaisho::RunLoadSequence(document_, visit_.Path()).Complete);
  }

  void File(const std::vector<Issue>& issues) {
    std::time_t at = 1767225600;  // 2026-01-01
    for (const Issue& issue : issues) {
      at += 3600;
      document_.SetFieldText(meisaisho::Field::ChartNumber, issue.Chart);
      document_.SetFieldText(meisaisho::Field::VisitDate, issue.Date);
      document_.SetFieldText(meisaisho::Field::CopayAmount, issue.Copay);
      document_.SetFieldText(meisaisho::Field::BilledAmount, issue.Billed);
      document_.SetFieldText(meisaisho::Field::Remarks, issue.Remarks);
      document_.SetFieldText(meisaisho::Field::ReceiptDate,
                             issue.Receipt.empty() ? issue.Date : issue.Receipt);
      meisaisho::IssueFacts facts;
      facts.IssuedAt = at;
      facts.Issue = issue.Number;
      facts.Destination.PdfFile = "statement.pdf";
      facts.Sha256 = std::string(64, '0');
      facts.Version = "0";
      const meisaisho::ArchiveLocation archive{{archive_, true}, ""};
      const meisaisho::ArchivedFile filed =
          meisaisho::ArchiveIssued(archive, at, issue.Chart, issue.Date, issue.Number > 1,
                                   "%PDF-1.4\n", meisaisho::IssuedRecordJson(document_, facts));
      ASSERT_EQ(filed.Error, 0) << issue.Date;
      ASSERT_FALSE(filed.Record.empty()) << issue.Date;
    }
  }

  // The summary's pages as pdftotext lays them out, each line without its blanks.
  std::vector<std::vector<std::string>> Pages(const fs::path& pdf) const {
    const std::string text = RunShell("pdftotext -layout " + Quoted(pdf.string()) + " -").Out;
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      for (std::size_t feed = line.find('\f'); feed != std::string::npos; feed = line.find('\f')) {
        line.erase(feed, 1);
        pages.emplace_back();
      }
      line.erase(std::remove(line.begin(), line.end(), ' '), line.end());
      if (!line.empty()) pages.back().push_back(line);
    }
    while (!pages.empty() && pages.back().empty())
      pages.pop_back();
    return pages;
  }

  Outcome Yearly(const std::string& year, const std::string& more = "") const {
    return Meisaisho("--yearly " + year + more + " --pdf " + Quoted(pdf_.string()) + " --dir " +
                     Quoted(visit_.Path().string()));
  }

  TemporaryFolder folder_;
  fs::path archive_ = folder_ / "issued";
  fs::path pdf_ = folder_ / "summary.pdf";
  TemporaryFolder visit_;
  meisaisho::VisitDocument document_;
};

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The day as the statement names the day it was made.
std::string MadeLine(std::time_t at) {
  std::tm local{};
  localtime_r(&at, &local);
  return "作成日" + std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) +
         "月" + std::to_string(local.tm_mday) + "日";
}

TEST_F(YearlyCommand, EachVisitOnceByItsLatestIssueCountedInTheYearItWasPaid) {
  File({
      {"0001234", "2026/12/14", 1, "7910 円", "7910 円"},
      {"0001234", "2025/12/20", 1, "999 円", "999 円"},  // the year before
      {"0009999", "2026/06/01", 1, "555 円", "555 円"},  // another patient
      {"0001234", "2026/03/05", 1, "1200 円", "1200 円"},
      // Issued again with a vaccination: the latest counts, and says what it corrected.
      {"0001234", "2026/12/14", 2, "7910 円", "11610 円", "インフルエンザ予防接種 3700円"},
      {"0001234", "2026/07/01", 1, "不明", "3000 円"},
      // Seen in December, paid in January: the next year's.
      {"0001234", "2026/12/28", 1, "640 円", "640 円", "", "2027/01/05"},
  });
  const std::time_t before = std::time(nullptr);
  const Outcome run = Yearly("2026");
  const std::time_t after = std::time(nullptr);
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const std::vector<std::vector<std::string>> pages = Pages(pdf_);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string>& lines = pages.front();
  EXPECT_TRUE(Holds(lines, "診療費支払証明書(2026年分)"));
  EXPECT_FALSE(Holds(lines, "医療費の領収額のお知らせ"));
  EXPECT_TRUE(Holds(lines, MadeLine(before)) || Holds(lines, MadeLine(after)));
  EXPECT_TRUE(Holds(lines, "2026年1月1日から12月31日までに領収した診療費(領収日で集計)"));
  for (const meisaisho::Field field :
       {meisaisho::Field::ClinicName, meisaisho::Field::ClinicAddress,
        meisaisho::Field::ClinicPhone, meisaisho::Field::PatientName}) {
    // pdftotext gives the name's ideographic space as blanks.
    std::string text = document_.LoadedFieldText(field);
    for (std::size_t at = text.find("\u3000"); at != std::string::npos; at = text.find("\u3000"))
      text.erase(at, 3);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    EXPECT_TRUE(Holds(lines, text)) << text;
  }
  EXPECT_TRUE(Holds(lines, "0001234"));

  // The header's columns, the visits by the day paid, each once, then the totals of each column
  // and the note that 保険外 is no 医療費控除.
  const std::vector<std::string> rows = {
      "診療日領収日保険診療保険外領収金額備考",
      "(負担金額)",
      "2026/03/052026/03/051200円0円1200円",
      "2026/07/012026/07/01不明3000円",
      "2026/12/142026/12/147910円3700円11610円訂正(前回7910円)",
      "合計9110円3700円12810円",
      "※保険外の費用(予防接種など)は、一般に医療費控除の対象になりません。",
  };
  auto at = lines.begin();
  for (const std::string& row : rows) {
    at = std::find(at, lines.end(), row);
    EXPECT_NE(at, lines.end()) << row << " in order";
  }
  const std::size_t visitLines = std::count_if(lines.begin(), lines.end(), [](const auto& line) {
    return line.rfind("2025/", 0) == 0 || line.rfind("2026/", 0) == 0;
  });
  EXPECT_EQ(visitLines, 3u);
  EXPECT_FALSE(Holds(lines, "640円"));
  EXPECT_FALSE(Holds(lines, "999円"));
  EXPECT_FALSE(Holds(lines, "555円"));
  EXPECT_TRUE(Holds(lines, "金額が数字でない受診1件は合計に含めていません"));
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "1/1"), lines.end());  // one page: no number

  // The year it was paid holds it; by visit date, the year it was seen.
  const struct {
    std::string Year, More, Row, Basis;
  } cases[] = {
      {"2027", "", "2026/12/282027/01/05640円0円640円",
       "2027年1月1日から12月31日までに領収した診療費(領収日で集計)"},
      {"2026", " --by visit", "2026/12/282027/01/05640円0円640円",
       "診療日が2026年中の診療費(診療日で集計)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Year + c.More);
    const Outcome other = Yearly(c.Year, c.More);
    ASSERT_EQ(other.ExitCode, 0) << other.Errors;
    const std::vector<std::vector<std::string>> read = Pages(pdf_);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(Holds(read.front(), c.Row));
    EXPECT_TRUE(Holds(read.front(), c.Basis));
  }
  EXPECT_TRUE(Holds(Pages(pdf_).front(), "合計9750円3700円13450円"));

  const Outcome empty = Yearly("2024");
  ASSERT_EQ(empty.ExitCode, 0) << empty.Errors;
  const std::vector<std::vector<std::string>> none = Pages(pdf_);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_TRUE(Holds(none.front(), "この年の受診はありません"));
  EXPECT_FALSE(Holds(none.front(), "合計"));
}

TEST_F(YearlyCommand, ManyVisitsContinueOnANumberedPage) {
  std::vector<Issue> issues;
  for (int month = 1; month <= 10; ++month) {
    for (const int day : {3, 13, 23}) {
      char date[16];
      std::snprintf(date, sizeof date, "2026/%02d/%02d", month, day);
      issues.push_back({"0001234", date, 1, "100 円", "100 円"});
    }
  }
  File(issues);
  const Outcome run = Yearly("2026");
  ASSERT_EQ(run.ExitCode, 0) << run.Errors;
  const std::vector<std::vector<std::string>> pages = Pages(pdf_);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].back(), "1/2");
  EXPECT_EQ(pages[1].back(), "2/2");
  // Every visit once, the first on the first page, the last and the totals on the second.
  std::size_t visits = 0;
  for (const auto& page : pages) {
    visits += std::count_if(page.begin(), page.end(),
                            [](const std::string& line) { return line.rfind("2026/", 0) == 0; });
  }
  EXPECT_EQ(visits, issues.size());
  EXPECT_TRUE(Holds(pages[0], "2026/01/032026/01/03100円0円100円"));
  EXPECT_TRUE(Holds(pages[1], "2026/10/232026/10/23100円0円100円"));
  EXPECT_TRUE(Holds(pages[1], "合計3000円0円3000円"));
  EXPECT_TRUE(Holds(pages[1], "診療費支払証明書(2026年分)"));
}

// Without the visit there is no patient, without the whole archive no year: nothing is written.
TEST_F(YearlyCommand, AVisitOrAnArchiveThatCannotBeReadWritesNothing) {
  const struct {
    const char* What;
    const char* Removed;  // a host file of the visit
    const char* Setting;  // meisaisho.ini
    int ExitCode;
  } cases[] = {
      {"a load that ends early", "meistemp", nullptr, 3},
      {"a setting without a folder", nullptr, "archive=\n", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    if (c.Removed != nullptr) fs::remove(visit_ / c.Removed);
    if (c.Setting != nullptr) std::ofstream(visit_ / "meisaisho.ini") << c.Setting;
    const Outcome run = Yearly("2026");
    EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors;
    EXPECT_NE(run.Errors, "");
    EXPECT_FALSE(fs::exists(pdf_));
    if (c.Removed != nullptr) fs::copy_file(kExample / c.Removed, visit_ / c.Removed);
    std::ofstream(visit_ / "meisaisho.ini") << "archive=" << archive_.string() << "\n";
  }
}

}  // namespace
