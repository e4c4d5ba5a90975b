// Runs the built meisaisho with --pdf on whole visit folders and reads the pages back with
// poppler's tools: the paper, the embedded font, and where every text stands, against the form's
// layout and the texts of the expected dumps.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/files.h"
#include "support/meisaisho_run.h"
#include "support/pdf_reading.h"
#include "support/temp_folder.h"

namespace {

using meisaisho::testing::CommandRun;
using meisaisho::testing::Dump;
using meisaisho::testing::FileText;
using meisaisho::testing::Meisaisho;
using meisaisho::testing::Normalised;
using meisaisho::testing::Outcome;
using meisaisho::testing::Page;
using meisaisho::testing::Quoted;
using meisaisho::testing::ReadPages;
using meisaisho::testing::RunShell;
using meisaisho::testing::StatementRow;
using meisaisho::testing::StatementRows;
using meisaisho::testing::Word;

namespace fs = std::filesystem;

const fs::path kFixtures = MEISAISHO_FIXTURES_DIR;
const fs::path kExample = MEISAISHO_EXAMPLE_DIR;

const fs::path kSuppressed = kFixtures / "visits" / "suppressed";
const fs::path kLongStatement = kFixtures / "visits" / "long_statement";

// ---------------------------------------------------------------------------------------------
// The form: JIS B5 portrait, millimetres from the paper's top-left corner. A single page stacks
// the title, column header, detail and summary bands from the top margin.

constexpr double kMmPerPt = 25.4 / 72.0;
constexpr double kToleranceMm = 1.0;
constexpr double kPaperWidthMm = 182.0;
constexpr double kPaperHeightMm = 257.0;
constexpr double kMarginLeftMm = 9.0;
constexpr double kMarginTopMm = 9.0;
constexpr double kMarginBottomMm = 14.0;

constexpr double kTitleHeightMm = 16.93;
constexpr double kHeaderHeightMm = 8.47;
constexpr double kDetailHeightMm = 162.75;

// A statement of more than one page: the running head above the column header of each page after
// the first, and the foot with the page's number at the bottom of every page.
constexpr double kRunningHeadHeightMm = 5.82;
constexpr double kPageFootHeightMm = 5.29;

enum class Band { Title, ColumnHeader, Detail, Summary };

double BandTopMm(Band band) {
  switch (band) {
    case Band::Title: return kMarginTopMm;
    case Band::ColumnHeader: return kMarginTopMm + kTitleHeightMm;
    case Band::Detail: return kMarginTopMm + kTitleHeightMm + kHeaderHeightMm;
    case Band::Summary: return kMarginTopMm + kTitleHeightMm + kHeaderHeightMm + kDetailHeightMm;
  }
  return 0;
}

// A label's top-left corner, relative to its band.
struct Spot {
  Band InBand;
  double LeftMm;
  double TopMm;
  double X() const { return kMarginLeftMm + LeftMm; }
  double Y() const { return BandTopMm(InBand) + TopMm; }
};

struct FixedLabel {
  const char* Text;
  Spot At;
};

const FixedLabel kFixedLabels[] = {
    {"診療明細書兼領収書", {Band::Title, 57.94, 0.53}},
    {"カルテ番号：", {Band::Title, 1.85, 9.53}},
    {"氏名：", {Band::Title, 52.92, 9.53}},
    {"受診日：", {Band::Title, 106.36, 9.53}},
    {"部", {Band::ColumnHeader, 8.47, 1.85}},
    {"項目名", {Band::ColumnHeader, 42.07, 1.85}},
    {"点数", {Band::ColumnHeader, 129.65, 1.85}},
    {"回,日数", {Band::ColumnHeader, 147.37, 1.85}},
    {"保険", {Band::Summary, 1.85, 10.30}},
    {"合計点数：", {Band::Summary, 12.70, 10.30}},
    {"負担割合：", {Band::Summary, 66.14, 10.30}},
    {"負担金額：", {Band::Summary, 104.50, 10.30}},
    {"領収金額：", {Band::Summary, 1.85, 22.04}},
    {"備考：", {Band::Summary, 87.58, 22.04}},
    {"厚生労働省が定める診療報酬や薬価等には医療機関が仕入れ時に負担する消費税が反映されています",
     {Band::Summary, 8.47, 27.30}},
    {"上記領収致しました", {Band::Summary, 1.85, 31.90}},
    {"領収印", {Band::Summary, 153.60, 32.00}},
};

// The labels filled from the window's fields; "Tel:" and "Fax:" stand joined to their fields, "様"
// follows the patient's name.
struct FieldLabel {
  const char* Field;
  const char* Prefix;
  Spot At;
  const char* Suffix = "";
};

const FieldLabel kFieldLabels[] = {
    {"chartNumber", "", {Band::Title, 24.61, 9.53}},
    {"patientName", "", {Band::Title, 64.56, 9.00}, "　様"},
    {"visitDate", "", {Band::Title, 121.44, 9.53}},
    {"totalPoints", "", {Band::Summary, 34.40, 10.30}},
    {"copayRatio", "", {Band::Summary, 87.84, 10.30}},
    {"copayAmount", "", {Band::Summary, 126.20, 10.30}},
    {"billedAmount", "", {Band::Summary, 24.00, 20.98}},
    {"remarks", "", {Band::Summary, 100.01, 21.78}},
    {"clinicAddress", "", {Band::Summary, 48.00, 36.90}},
    {"clinicName", "", {Band::Summary, 48.00, 31.50}},
    {"receiptDate", "", {Band::Summary, 1.85, 37.00}},
    {"clinicPhone", "Tel:", {Band::Summary, 48.00, 41.60}},
    {"clinicFax", "Fax:", {Band::Summary, 97.00, 41.60}},
};

const FieldLabel& FieldLabelOf(const std::string& field) {
  for (const FieldLabel& label : kFieldLabels) {
    if (field == label.Field) return label;
  }
  throw std::logic_error("no label for " + field);
}

// The detail band: one line per statement row in four columns between the table's rules, the
// first line 0.53 mm below the band's top. Names and sections keep their left edge, points and
// counts their right edge.
constexpr double kMemoTopMm = 0.53;
constexpr double kSectionLeftMm = kMarginLeftMm + 1.32;
constexpr double kNameLeftMm = kMarginLeftMm + 20.90;
constexpr double kPointsRightMm = kMarginLeftMm + 125.41 + 17.73;
constexpr double kCountsRightMm = kMarginLeftMm + 145.26 + 17.73;
constexpr double kColumnRulesMm[] = {kMarginLeftMm + 0.26, kMarginLeftMm + 19.58,
                                     kMarginLeftMm + 122.77, kMarginLeftMm + 144.20,
                                     kMarginLeftMm + 164.31};
constexpr double kDetailPointSize = 11.0;

// ---------------------------------------------------------------------------------------------
// Running commands.

// The folder the printed PDFs go to, removed at the end of the test process.
const fs::path& Scratch() {
  static const meisaisho::testing::TemporaryFolder folder;
  return folder.Path();
}

struct PrintRun {
  fs::path Pdf;
  int ExitCode = -1;
  std::string Errors;
};

// Prints a visit with the built program, once per folder and test process, on a machine without
// printers and without a screen.
const PrintRun& PrintVisit(const fs::path& visit) {
  static std::map<fs::path, PrintRun> printed;
  if (const auto found = printed.find(visit); found != printed.end()) return found->second;
  PrintRun run;
  const std::string stem = "statement-" + std::to_string(printed.size());
  run.Pdf = Scratch() / (stem + ".pdf");
  const Outcome outcome =
      Meisaisho("--pdf " + Quoted(run.Pdf.string()) + " --dir " + Quoted(visit.string()));
  run.ExitCode = outcome.ExitCode;
  run.Errors = outcome.Errors;
  return printed.emplace(visit, run).first->second;
}

::testing::AssertionResult Printed(const fs::path& visit, fs::path* pdf) {
  const PrintRun& run = PrintVisit(visit);
  if (run.ExitCode != 0 || !fs::is_regular_file(run.Pdf)) {
    return ::testing::AssertionFailure() << "meisaisho --pdf on " << visit << " exited with "
                                         << run.ExitCode << ": " << run.Errors;
  }
  *pdf = run.Pdf;
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------------------------
// UTF-8 text.

std::vector<std::string> CodePoints(const std::string& text) {
  std::vector<std::string> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    points.push_back(text.substr(i, length));
    i += length;
  }
  return points;
}

bool IsSpace(const std::string& point) {
  return point == " " || point == "\t" || point == "\xE3\x80\x80";  // U+3000
}

// The words pdftotext makes of a text: it splits at spaces, the ideographic one included.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens(1);
  for (const std::string& point : CodePoints(text)) {
    if (!IsSpace(point)) {
      tokens.back() += point;
    } else if (!tokens.back().empty()) {
      tokens.emplace_back();
    }
  }
  if (tokens.back().empty()) tokens.pop_back();
  return tokens;
}

std::string JoinedTokens(const std::string& text) {
  std::string joined;
  for (const std::string& token : Tokens(text))
    joined += (joined.empty() ? "" : " ") + token;
  return joined;
}

// ---------------------------------------------------------------------------------------------
// The expected dumps: the window's fields and its grid.

// The expected dump of the name.
Dump ReadDump(const std::string& name) {
  return meisaisho::testing::ReadDumpFile(kFixtures / "dumps" / name);
}

// The receipt's parts of the fee schedule, in its order, each with the statement's sections it adds
// up, and their points: points times count (an empty count once) over the rows under those
// sections' titles.
const std::pair<const char*, std::vector<std::string>> kParts[] = {
    {"初・再診料", {"基本"}}, {"医学管理等", {"指導管理"}}, {"在宅医療", {"在宅"}},
    {"投薬", {"処方"}},       {"注射", {"注射"}},           {"処置", {"処置"}},
    {"手術", {"手術"}},       {"検査", {"検査"}},           {"画像診断", {"画像診断"}},
    {"その他", {"その他"}},
};

std::vector<std::pair<std::string, long long>> PartPointsOf(const Dump& dump) {
  std::map<std::string, long long> bySection;
  std::string section;
  for (const StatementRow& row : StatementRows(dump)) {
    if (!row.Section.empty()) section = row.Section;
    if (row.Points.empty()) continue;
    bySection[section] += std::stoll(row.Points) * (row.Count.empty() ? 1 : std::stoll(row.Count));
  }
  std::vector<std::pair<std::string, long long>> parts;
  for (const auto& [name, sections] : kParts) {
    long long points = 0;
    for (const std::string& title : sections)
      points += bySection[title];
    parts.emplace_back(name, points);
  }
  return parts;
}

// ---------------------------------------------------------------------------------------------
// poppler's view of the PDF.

struct PdfInfo {
  int Pages = 0;
  std::vector<std::pair<double, double>> PageSizesPt;
};

PdfInfo ReadPdfInfo(const fs::path& pdf) {
  PdfInfo info;
  std::istringstream lines(
      RunShell("pdfinfo -f 1 -l 100000 " + Quoted(pdf.string()) + " 2>/dev/null").Out);
  std::string line;
  while (std::getline(lines, line)) {
    int page = 0;
    double width = 0;
    double height = 0;
    if (std::sscanf(line.c_str(), "Pages: %d", &page) == 1) info.Pages = page;
    if (std::sscanf(line.c_str(), "Page %d size: %lf x %lf pts", &page, &width, &height) == 3) {
      info.PageSizesPt.emplace_back(width, height);
    }
  }
  return info;
}

struct PdfFont {
  std::string Name;
  std::string Type;
  bool Embedded = false;
};

std::vector<PdfFont> ReadPdfFonts(const fs::path& pdf) {
  std::istringstream lines(RunShell("pdffonts " + Quoted(pdf.string()) + " 2>/dev/null").Out);
  std::string header;
  std::string rule;
  std::getline(lines, header);
  std::getline(lines, rule);
  const std::size_t type = header.find("type");
  const std::size_t encoding = header.find("encoding");
  const std::size_t emb = header.find("emb");
  std::vector<PdfFont> fonts;
  std::string line;
  while (std::getline(lines, line)) {
    if (emb == std::string::npos || line.size() <= emb + 3) continue;
    PdfFont font;
    font.Name = line.substr(0, line.find(' '));
    // A subset's name starts with six capitals and a plus sign.
    if (font.Name.size() > 7 && font.Name[6] == '+') font.Name.erase(0, 7);
    font.Type = JoinedTokens(line.substr(type, encoding - type));
    font.Embedded = line.substr(emb, 3) == "yes";
    fonts.push_back(font);
  }
  return fonts;
}

// ---------------------------------------------------------------------------------------------
// Finding a text on a page.

struct Box {
  double Left, Top, Right;  // Right is NaN where poppler joined the text to the next one
};

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// Words of one line share their top: the line's font sets it.
bool SameLine(double topA, double topB) {
  return std::abs(topA - topB) < 0.2;
}

// Where a text's first word may stand: a word of its own; the start of a longer word; or the end of
// a longer word. poppler joins texts drawn less than a tenth of their size apart into one word, as
// it does with "受診日：" and the visit date that follows it. The left edge of a text at a word's
// end is the word's right edge less the text's width, taken from where the same text stands
// alone at the same size on the page.
std::vector<Box> Candidates(const Page& page, const std::string& token) {
  std::vector<Box> boxes;
  for (const Word& word : page.Words) {
    if (word.Text == token) {
      boxes.push_back({word.Left, word.Top, word.Right});
    } else if (word.Text.rfind(token, 0) == 0) {
      boxes.push_back({word.Left, word.Top, kUnknown});
    } else if (word.Text.size() > token.size() &&
               word.Text.compare(word.Text.size() - token.size(), token.size(), token) == 0) {
      for (const Word& alone : page.Words) {
        if (alone.Text == token &&
            std::abs((alone.Bottom - alone.Top) - (word.Bottom - word.Top)) < 0.05) {
          boxes.push_back({word.Right - (alone.Right - alone.Left), word.Top, word.Right});
          break;
        }
      }
    }
  }
  return boxes;
}

// The text's box, its words following one another on one line, the one that stands nearest to
// the expected edge.
enum class Edge { Left, Right };

std::optional<Box> FindText(const Page& page, const std::string& text, double xMm, double yMm,
                            Edge edge) {
  const std::vector<std::string> tokens = Tokens(text);
  if (tokens.empty()) return std::nullopt;
  std::optional<Box> best;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (Box box : Candidates(page, tokens[0])) {
    bool whole = true;
    for (std::size_t t = 1; t < tokens.size() && whole; ++t) {
      const Word* next = nullptr;
      for (const Word& word : page.Words) {
        if (SameLine(word.Top, box.Top) && word.Left >= box.Right - 0.05 &&
            (next == nullptr || word.Left < next->Left)) {
          next = &word;
        }
      }
      // The next word on the line, no further than a wide space away.
      whole = next != nullptr && next->Text == tokens[t] &&
              next->Left - box.Right <= 1.5 * (next->Bottom - next->Top);
      if (whole) box.Right = next->Right;
    }
    if (!whole) continue;
    const double x = edge == Edge::Left ? box.Left : box.Right;
    const double distance = std::abs(x - xMm) + std::abs(box.Top - yMm);
    if (best == std::nullopt || distance < bestDistance) {
      best = box;
      bestDistance = distance;
    }
  }
  return best;
}

std::string Listing(const Page& page) {
  std::ostringstream listing;
  for (const Word& word : page.Words) {
    listing << "\n  " << word.Text << " at (" << word.Left << ", " << word.Top << ")-("
            << word.Right << ", " << word.Bottom << ") mm";
  }
  return listing.str();
}

void ExpectTextAt(const Page& page, const std::string& text, double xMm, double yMm,
                  Edge edge = Edge::Left) {
  const std::optional<Box> box = FindText(page, text, xMm, yMm, edge);
  if (!box) {
    ADD_FAILURE() << "\"" << text << "\" is not on the page:" << Listing(page);
    return;
  }
  EXPECT_NEAR(edge == Edge::Left ? box->Left : box->Right, xMm, kToleranceMm)
      << "\"" << text << "\" " << (edge == Edge::Left ? "left" : "right") << " edge";
  EXPECT_NEAR(box->Top, yMm, kToleranceMm) << "\"" << text << "\" top";
}

std::vector<const Word*> WordsNamed(const Page& page, const std::string& text) {
  std::vector<const Word*> found;
  for (const Word& word : page.Words) {
    if (word.Text == text) found.push_back(&word);
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// The statement lines as printed: the detail area's words grouped into lines and columns.

struct PrintedLine {
  std::size_t PageIndex = 0;
  double Top = 0;
  std::string Cells[4];  // section, name, points, count
  double SectionLeft = kUnknown, NameLeft = kUnknown, PointsRight = kUnknown, CountRight = kUnknown;
};

int ColumnAt(double xMm) {
  for (int column = 0; column < 4; ++column) {
    if (xMm >= kColumnRulesMm[column] && xMm < kColumnRulesMm[column + 1]) return column;
  }
  return -1;
}

// The detail area of a page lies below its column header's captions and above its summary, where
// the page has one, or else above the page's foot.
std::vector<PrintedLine> PrintedLines(const std::vector<Page>& pages) {
  std::vector<PrintedLine> lines;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<const Word*> headers = WordsNamed(pages[p], "項目名");
    // The receipt begins with the parts' row, whose first name is no section's title.
    const std::vector<const Word*> summaries = WordsNamed(pages[p], "初・再診料");
    if (headers.size() != 1) continue;
    const double top = headers[0]->Bottom;
    const double bottom = summaries.empty() ? kPaperHeightMm - kMarginBottomMm - kPageFootHeightMm
                                            : summaries[0]->Top - 1.0;
    std::vector<const Word*> words;
    for (const Word& word : pages[p].Words) {
      if (word.Top > top && word.Top < bottom) words.push_back(&word);
    }
    std::sort(words.begin(), words.end(),
              [](const Word* a, const Word* b) { return a->Top < b->Top; });
    std::vector<std::vector<const Word*>> grouped;
    for (const Word* word : words) {
      if (grouped.empty() || !SameLine(grouped.back().front()->Top, word->Top))
        grouped.emplace_back();
      grouped.back().push_back(word);
    }
    for (std::vector<const Word*>& onLine : grouped) {
      std::sort(onLine.begin(), onLine.end(),
                [](const Word* a, const Word* b) { return a->Left < b->Left; });
      PrintedLine line;
      line.PageIndex = p;
      line.Top = onLine.front()->Top;
      for (const Word* word : onLine) {
        const int column = ColumnAt(word->Left);
        if (column < 0) {
          line.Cells[1] += " <outside the table: " + word->Text + ">";
          continue;
        }
        std::string& cell = line.Cells[column];
        cell += (cell.empty() ? "" : " ") + word->Text;
        if (column == 0 && std::isnan(line.SectionLeft)) line.SectionLeft = word->Left;
        if (column == 1 && std::isnan(line.NameLeft)) line.NameLeft = word->Left;
        if (column == 2) line.PointsRight = word->Right;
        if (column == 3) line.CountRight = word->Right;
      }
      lines.push_back(line);
    }
  }
  return lines;
}

std::string Describe(const std::string (&cells)[4]) {
  return "[" + cells[0] + " | " + cells[1] + " | " + cells[2] + " | " + cells[3] + "]";
}

// Every statement row is one printed line, in order, with nothing in between.
void ExpectRowsInOrder(const std::vector<PrintedLine>& lines,
                       const std::vector<StatementRow>& rows) {
  std::string printed;
  for (const PrintedLine& line : lines) {
    printed += "\n  page " + std::to_string(line.PageIndex + 1) + ": " + Describe(line.Cells);
  }
  ASSERT_EQ(lines.size(), rows.size()) << "printed lines against statement rows:" << printed;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string expected[4] = {JoinedTokens(rows[i].Section), JoinedTokens(rows[i].Name),
                                     JoinedTokens(rows[i].Points), JoinedTokens(rows[i].Count)};
    EXPECT_EQ(Describe(lines[i].Cells), Describe(expected)) << "row " << i + 1;
  }
}

// The lines' pitch: the distance between the first two rows that follow one another directly.
// It is the height of a line of the form's mincho face, 1 em of the detail font's size.
std::optional<double> LinePitch(const std::vector<PrintedLine>& lines,
                                const std::vector<StatementRow>& rows) {
  for (std::size_t i = 1; i < rows.size() && i < lines.size(); ++i) {
    if (rows[i].Section.empty() && lines[i].PageIndex == lines[i - 1].PageIndex) {
      return lines[i].Top - lines[i - 1].Top;
    }
  }
  return std::nullopt;
}

void ExpectOneEmPitch(double pitch) {
  const double em = kDetailPointSize * kMmPerPt;
  EXPECT_NEAR(pitch, em, 0.01);
}

// ---------------------------------------------------------------------------------------------

class StatementPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftotext"}) {
      ASSERT_EQ(RunShell(std::string("command -v ") + tool + " >/dev/null 2>&1").ExitCode, 0)
          << tool << " is missing: these tests read the printed PDF with poppler-utils";
    }
    ASSERT_FALSE(Scratch().empty()) << "no temporary folder";
  }
};

TEST_F(StatementPdf, EveryPageIsJisB5) {
  const struct {
    fs::path Visit;
    int MinPages, MaxPages;
  } cases[] = {
      {kExample, 1, 1},
      {kSuppressed, 1, 1},
      {kLongStatement, 2, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Visit);
    [&] {  // an assertion that fails ends this row, not the others
      fs::path pdf;
      ASSERT_TRUE(Printed(c.Visit, &pdf));
      const PdfInfo info = ReadPdfInfo(pdf);
      EXPECT_GE(info.Pages, c.MinPages);
      EXPECT_LE(info.Pages, c.MaxPages);
      ASSERT_EQ(info.PageSizesPt.size(), static_cast<std::size_t>(info.Pages));
      for (const auto& [width, height] : info.PageSizesPt) {
        // Qt rounds sizes to whole points: JIS B5 (182 x 257 mm) reads 516 x 729; ISO B5 499 x 709.
        EXPECT_FALSE(width == 499 && height == 709) << "ISO B5 instead of JIS B5";
        EXPECT_EQ(width, 516);
        EXPECT_EQ(height, 729);
      }
    }();
  }
}

TEST_F(StatementPdf, EmbedsTheMinchoFontAndNoOther) {
  for (const fs::path& visit : {kExample, kLongStatement}) {
    SCOPED_TRACE(visit);
    [&] {  // an assertion that fails ends this row, not the others
      fs::path pdf;
      ASSERT_TRUE(Printed(visit, &pdf));
      const std::vector<PdfFont> fonts = ReadPdfFonts(pdf);
      ASSERT_FALSE(fonts.empty()) << "pdffonts lists no font";
      for (const PdfFont& font : fonts) {
        // A second face would be a fallback for glyphs the mincho lacks.
        EXPECT_EQ(font.Name, "IPAPMincho");
        EXPECT_TRUE(font.Embedded) << font.Name << " is not embedded";
        EXPECT_EQ(font.Type, "CID TrueType") << font.Name;
      }
    }();
  }
}

TEST_F(StatementPdf, FixedLabelsStandWhereTheFormPlacesThem) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kExample, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  for (const FixedLabel& label : kFixedLabels) {
    ExpectTextAt(pages[0], label.Text, label.At.X(), label.At.Y());
  }
}

TEST_F(StatementPdf, FieldsOfTheVisitStandAtTheirLabels) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kExample, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const Dump dump = ReadDump("example.json");
  for (const FieldLabel& label : kFieldLabels) {
    const std::string text = label.Prefix + dump.Fields.at(label.Field) + label.Suffix;
    if (text.empty()) continue;  // the remarks: nothing chosen, nothing printed
    SCOPED_TRACE(label.Field);
    ExpectTextAt(pages[0], text, label.At.X(), label.At.Y());
  }
}

// The example's page holds its labels, fields and statement rows, and nothing else: the same
// characters, as many times each.
TEST_F(StatementPdf, PrintsEveryTextOnceAndNothingElse) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kExample, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const Dump dump = ReadDump("example.json");
  std::string expectedText;
  for (const FixedLabel& label : kFixedLabels)
    expectedText += label.Text;
  for (const FieldLabel& label : kFieldLabels) {
    expectedText += label.Prefix + dump.Fields.at(label.Field) + label.Suffix;
  }
  for (const auto& [part, points] : PartPointsOf(dump))
    expectedText += part + std::to_string(points) + "点";
  for (const StatementRow& row : StatementRows(dump)) {
    expectedText += row.Section + row.Name + row.Points + row.Count;
  }
  std::string printedText;
  for (const Word& word : pages[0].Words)
    printedText += word.Text;

  auto sortedCharacters = [](const std::string& text) {
    std::vector<std::string> points;
    for (const std::string& point : CodePoints(text)) {
      if (!IsSpace(point)) points.push_back(point);
    }
    std::sort(points.begin(), points.end());
    return points;
  };
  const std::vector<std::string> expected = sortedCharacters(expectedText);
  const std::vector<std::string> printed = sortedCharacters(printedText);
  std::vector<std::string> missing;
  std::vector<std::string> extra;
  std::set_difference(expected.begin(), expected.end(), printed.begin(), printed.end(),
                      std::back_inserter(missing));
  std::set_difference(printed.begin(), printed.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  auto joined = [](const std::vector<std::string>& points) {
    std::string text;
    for (const std::string& point : points)
      text += point;
    return text;
  };
  EXPECT_EQ(joined(missing), "") << "characters missing from the page";
  EXPECT_EQ(joined(extra), "") << "characters printed beyond the statement";
  EXPECT_GT(expected.size(), 500u);
}

TEST_F(StatementPdf, StatementRowsFillTheDetailColumnsInOrder) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kExample, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<StatementRow> rows = StatementRows(ReadDump("example.json"));
  ASSERT_EQ(rows.size(), 26u);
  const std::vector<PrintedLine> lines = PrintedLines(pages);
  ExpectRowsInOrder(lines, rows);
  ASSERT_EQ(lines.size(), rows.size());

  const std::optional<double> pitch = LinePitch(lines, rows);
  ASSERT_TRUE(pitch.has_value());
  ExpectOneEmPitch(*pitch);

  // One line after another from the band's first line, with one empty line before each row that
  // starts a section (the first row excepted).
  const double firstTop = BandTopMm(Band::Detail) + kMemoTopMm;
  int lineIndex = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].Name);
    if (i > 0) {
      const int steps = rows[i].Section.empty() ? 1 : 2;
      lineIndex += steps;
      EXPECT_NEAR(lines[i].Top - lines[i - 1].Top, steps * *pitch, kToleranceMm);
    }
    EXPECT_NEAR(lines[i].Top, firstTop + lineIndex * *pitch, kToleranceMm);
    EXPECT_NEAR(lines[i].NameLeft, kNameLeftMm, kToleranceMm);
    if (!rows[i].Section.empty()) {
      EXPECT_NEAR(lines[i].SectionLeft, kSectionLeftMm, kToleranceMm);
    }
    if (!rows[i].Points.empty()) {
      EXPECT_NEAR(lines[i].PointsRight, kPointsRightMm, kToleranceMm);
    }
    if (!rows[i].Count.empty()) {
      EXPECT_NEAR(lines[i].CountRight, kCountsRightMm, kToleranceMm);
    }
  }
}

// The receipt names each part of the fee schedule in a cell of its own below the statement, its
// points under its name; on the example, which adds up, they make 合計点数.
TEST_F(StatementPdf, TheReceiptShowsThePointsOfEachPartOfTheExample) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kExample, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const Dump dump = ReadDump("example.json");
  const double cellWidthMm = (164.31 - 0.26) / 10;
  long long sum = 0;
  std::size_t index = 0;
  for (const auto& [part, points] : PartPointsOf(dump)) {
    SCOPED_TRACE(part);
    const double cellLeft = kMarginLeftMm + 0.26 + static_cast<double>(index++) * cellWidthMm;
    ExpectTextAt(pages[0], part, cellLeft + 0.7, BandTopMm(Band::Summary) + 0.80);
    // The points flush right in the cell, on the line below the name.
    ExpectTextAt(pages[0], std::to_string(points) + " 点", cellLeft + cellWidthMm - 0.7,
                 BandTopMm(Band::Summary) + 4.60, Edge::Right);
    sum += points;
  }
  EXPECT_EQ(std::to_string(sum) + " 点", dump.Fields.at("totalPoints"));
}

TEST_F(StatementPdf, TelAndFaxStandAloneWithoutTheClinicsNumbers) {
  const struct {
    fs::path Visit;
    const char* Dump;
  } cases[] = {{kSuppressed, "suppressed.json"}, {kLongStatement, "long_statement.json"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Visit);
    [&] {  // an assertion that fails ends this row, not the others
      const Dump dump = ReadDump(c.Dump);
      ASSERT_EQ(dump.Fields.at("clinicPhone"), "");
      ASSERT_EQ(dump.Fields.at("clinicFax"), "");
      fs::path pdf;
      ASSERT_TRUE(Printed(c.Visit, &pdf));
      const std::vector<Page> pages = ReadPages(pdf);
      ASSERT_FALSE(pages.empty());
      const Page& last = pages.back();
      const std::vector<const Word*> summary = WordsNamed(last, "合計点数：");
      ASSERT_EQ(summary.size(), 1u);
      // The summary band of the last page starts where its first label's offset says.
      const double summaryTop = summary[0]->Top - 10.30;
      if (pages.size() == 1) {
        EXPECT_NEAR(summaryTop, BandTopMm(Band::Summary), kToleranceMm);
      }
      for (const char* prefix : {"Tel:", "Fax:"}) {
        const std::vector<const Word*> words = WordsNamed(last, prefix);
        ASSERT_EQ(words.size(), 1u) << prefix << " is not a word of its own:" << Listing(last);
        const Spot at =
            FieldLabelOf(prefix == std::string("Tel:") ? "clinicPhone" : "clinicFax").At;
        EXPECT_NEAR(words[0]->Left, at.X(), kToleranceMm) << prefix;
        EXPECT_NEAR(words[0]->Top, summaryTop + at.TopMm, kToleranceMm) << prefix;
      }
    }();
  }
}

TEST_F(StatementPdf, ALongStatementContinuesOnFurtherPages) {
  fs::path pdf;
  ASSERT_TRUE(Printed(kLongStatement, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_GT(pages.size(), 1u);
  const std::vector<StatementRow> rows = StatementRows(ReadDump("long_statement.json"));
  ASSERT_EQ(rows.size(), 56u);

  // The title on the first page, the patient on every page (in the title, then in the running
  // head), the column header on every page, the receipt once, on the last.
  std::vector<double> headerBandTops;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    [&] {  // an assertion that fails ends this row, not the others
      const Page& page = pages[p];
      const bool first = p == 0;
      const bool last = p + 1 == pages.size();
      EXPECT_EQ(WordsNamed(page, "診療明細書兼領収書").size(), first ? 1u : 0u);
      EXPECT_EQ(WordsNamed(page, "カルテ番号：").size(), 1u);
      EXPECT_EQ(WordsNamed(page, "合計点数：").size(), last ? 1u : 0u);
      EXPECT_EQ(WordsNamed(page, "上記領収致しました").size(), last ? 1u : 0u);
      const std::vector<const Word*> headers = WordsNamed(page, "項目名");
      ASSERT_EQ(headers.size(), 1u);
      // The first page keeps the form's place for the header; later pages start with the running
      // head and the header under it.
      headerBandTops.push_back(first ? BandTopMm(Band::ColumnHeader)
                                     : kMarginTopMm + kRunningHeadHeightMm);
      EXPECT_NEAR(headers[0]->Top, headerBandTops.back() + 1.85, kToleranceMm);
      EXPECT_NEAR(headers[0]->Left, kMarginLeftMm + 42.07, kToleranceMm);
      for (const char* caption : {"部", "点数", "回,日数"}) {
        const std::vector<const Word*> captions = WordsNamed(page, caption);
        ASSERT_EQ(captions.size(), 1u) << caption;
        EXPECT_NEAR(captions[0]->Top, headers[0]->Top, kToleranceMm) << caption;
      }
    }();
  }

  // Every row once, in order, across the pages, each line whole on one page, and no page empty.
  const std::vector<PrintedLine> lines = PrintedLines(pages);
  ExpectRowsInOrder(lines, rows);
  ASSERT_EQ(lines.size(), rows.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [p](const PrintedLine& line) { return line.PageIndex == p; }))
        << "page " << p + 1 << " holds no statement row";
  }

  // On each page the rows stand one line apart (two before a section's first row), the first at
  // the top of the detail band under the header.
  const std::optional<double> pitch = LinePitch(lines, rows);
  ASSERT_TRUE(pitch.has_value());
  ExpectOneEmPitch(*pitch);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(lines[i].PageIndex + 1) + ": " + rows[i].Name);
    const bool pageStart = i == 0 || lines[i - 1].PageIndex != lines[i].PageIndex;
    if (!pageStart) {
      const int steps = rows[i].Section.empty() ? 1 : 2;
      EXPECT_NEAR(lines[i].Top - lines[i - 1].Top, steps * *pitch, kToleranceMm);
    } else if (rows[i].Section.empty() || i == 0) {
      EXPECT_NEAR(lines[i].Top, headerBandTops[lines[i].PageIndex] + kHeaderHeightMm + kMemoTopMm,
                  kToleranceMm);
    }
    EXPECT_NEAR(lines[i].NameLeft, kNameLeftMm, kToleranceMm);
    EXPECT_NEAR(lines[i].PointsRight, kPointsRightMm, kToleranceMm);
    EXPECT_NEAR(lines[i].CountRight, kCountsRightMm, kToleranceMm);
  }

  // The receipt follows the last row.
  const std::vector<const Word*> summary = WordsNamed(pages.back(), "合計点数：");
  const std::vector<const Word*> lastName = WordsNamed(pages.back(), rows.back().Name);
  ASSERT_EQ(summary.size(), 1u);
  ASSERT_EQ(lastName.size(), 1u) << rows.back().Name << " is not on the last page";
  EXPECT_GT(summary[0]->Top, lastName[0]->Bottom);
}

// No text runs into the top or bottom margin or off the paper, on any page.
TEST_F(StatementPdf, TextStaysWithinTheMargins) {
  for (const fs::path& visit : {kExample, kSuppressed, kLongStatement}) {
    SCOPED_TRACE(visit);
    [&] {  // an assertion that fails ends this row, not the others
      fs::path pdf;
      ASSERT_TRUE(Printed(visit, &pdf));
      const std::vector<Page> pages = ReadPages(pdf);
      ASSERT_FALSE(pages.empty());
      for (std::size_t p = 0; p < pages.size(); ++p) {
        for (const Word& word : pages[p].Words) {
          SCOPED_TRACE("page " + std::to_string(p + 1) + ": " + word.Text);
          EXPECT_GE(word.Top, kMarginTopMm);
          EXPECT_LE(word.Bottom, kPaperHeightMm - kMarginBottomMm);
          EXPECT_GE(word.Left, kMarginLeftMm);
          EXPECT_LE(word.Right, kPaperWidthMm);
        }
      }
    }();
  }
}

// The host's files are Shift-JIS, where 0x8160 reads as the fullwidth tilde: the clinic's name
// with one prints with it.
TEST_F(StatementPdf, PrintsTheFullwidthTildeOfTheClinicsSettings) {
  const fs::path visit = Scratch() / "tilde-visit";
  fs::create_directories(visit);
  for (const auto& entry : fs::directory_iterator(kExample)) {
    fs::copy_file(entry.path(), visit / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
  std::string settings = FileText(visit / "dorvex.ini");
  const std::size_t clinic = settings.find("clinic=");
  ASSERT_NE(clinic, std::string::npos);
  settings.insert(settings.find('\r', clinic), "\x81\x60");
  std::ofstream(visit / "dorvex.ini", std::ios::binary) << settings;

  fs::path pdf;
  ASSERT_TRUE(Printed(visit, &pdf));
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const std::string name = ReadDump("example.json").Fields.at("clinicName") + "\xEF\xBD\x9E";
  const Spot at = FieldLabelOf("clinicName").At;
  ExpectTextAt(pages[0], name, at.X(), at.Y());
}

// A statement the archive holds already carries "再発行" with the day of this issue and its number
// among the visit's issues flush with the title band's right end, at 10 pt on the title's
// baseline, clear of the title; the receipt keeps its own date. --no-archive-check leaves it off.
TEST_F(StatementPdf, AReissueCarriesItsMarkAtTheTitleBandsRightEnd) {
  const fs::path visit = Scratch() / "reissued-visit";
  fs::create_directories(visit);
  for (const auto& entry : fs::directory_iterator(kExample))
    fs::copy_file(entry.path(), visit / entry.path().filename());
  const fs::path archive = Scratch() / "reissued-archive";
  fs::create_directories(archive / "2026/12");
  std::ofstream(archive / "2026/12/20261214-101500_0001234_2026-12-14.pdf") << "%PDF-1.4\n";
  std::ofstream(visit / "meisaisho.ini") << "archive=" << archive.string() << "\n";

  // The day of the print, as the program sees it, before and after: a print at midnight may see
  // either.
  auto today = [] {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return std::string(text);
  };
  const std::string before = today();
  fs::path pdf;
  ASSERT_TRUE(Printed(visit, &pdf));
  const std::string after = today();
  const std::vector<Page> pages = ReadPages(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<const Word*> mark = WordsNamed(pages[0], "再発行");
  ASSERT_EQ(mark.size(), 1u) << Listing(pages[0]);
  const std::string day = WordsNamed(pages[0], before).size() == 1 ? before : after;
  ExpectTextAt(pages[0], "再発行 " + day + " (2回目)", kPaperWidthMm - 7.0, kMarginTopMm + 2.45,
               Edge::Right);
  const std::vector<const Word*> title = WordsNamed(pages[0], "診療明細書兼領収書");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_GT(mark[0]->Left, title[0]->Right + 5.0);
  EXPECT_NEAR(mark[0]->Bottom - mark[0]->Top, 10 * kMmPerPt, 0.05);
  // On the title's baseline: the bottoms of 16 pt and 10 pt text differ by their descents alone.
  EXPECT_NEAR(mark[0]->Bottom, title[0]->Bottom, 1.0);
  // The receipt's date is the visit's receipt date, whatever the day of the reissue.
  const Spot receipt = FieldLabelOf("receiptDate").At;
  ExpectTextAt(pages[0], ReadDump("example.json").Fields.at("receiptDate"), receipt.X(),
               receipt.Y());

  const fs::path unmarked = Scratch() / "reissued-unchecked.pdf";
  ASSERT_EQ(Meisaisho("--pdf " + Quoted(unmarked.string()) + " --dir " + Quoted(visit.string()) +
                      " --no-archive-check")
                .ExitCode,
            0);
  const std::vector<Page> uncheckedPages = ReadPages(unmarked);
  ASSERT_EQ(uncheckedPages.size(), 1u);
  EXPECT_TRUE(WordsNamed(uncheckedPages[0], "再発行").empty()) << Listing(uncheckedPages[0]);
}

}  // namespace
