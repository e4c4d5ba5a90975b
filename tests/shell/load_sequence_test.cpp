/*
 * Drives RunLoadSequence over whole visit folders with a headless window and a fake printer
 * system, then reads the messages, fields, grid and visit state to see how far the load went. Load
 * runs it on a fixture, or on a VisitFolder copy from which files were taken. Together the tests
 * fix the order of the steps: printers, clinic settings, host configuration, patient summary,
 * detail record and, last, the print request.
 */
#include "shell/load_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/clinic_settings_file.h"
#include "shell/headless_window.h"
#include "support/fake_printer_system.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

const fs::path kVisits = fs::path(MEISAISHO_FIXTURES_DIR) / "visits";

// A copy of a fixture visit in a folder of its own, so single files can be taken away.
class VisitFolder {
 public:
  explicit VisitFolder(const std::string& fixture) {
    // Fixture, seed and test name keep tests that run side by side out of each other's folders.
    // current_test_info() is null outside a running test, so a VisitFolder can be made only inside
    // one.
    path_ = fs::temp_directory_path() /
            ("meisaisho-" + fixture + "-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a killed run left behind; fs::copy without options reports an error for a file
    // that is already there.
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::copy(kVisits / fixture, path_);
  }
  ~VisitFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  // A name that is not in the folder removes nothing and raises no error.
  void Remove(const char* file) const { fs::remove(path_ / file); }

 private:
  fs::path path_;
};

struct Loaded {
  explicit Loaded(const std::string& firstArgument) : window(firstArgument) {}
  HeadlessWindow window;
  // The default printer differs from the one the first_visit settings choose, so a test can tell
  // the two apart. Only the part before the first comma is expected as the default printer's name.
  testing::FakePrinterSystem printers{{"PrinterA", "PrinterB"}, "PrinterB,cups,"};
  VisitState visit;
  bool complete = false;
};

// Uses the two printers of Loaded every time; a test that needs others builds a Loaded and calls
// RunLoadSequence itself.
std::unique_ptr<Loaded> Load(const fs::path& folder, const std::string& firstArgument = {}) {
  auto loaded = std::make_unique<Loaded>(firstArgument);
  loaded->complete = RunLoadSequence(loaded->window, loaded->printers, folder, loaded->visit);
  return loaded;
}

const std::string kSettingsMissing = kSettingsMissingMessage;

TEST(RunLoadSequence, AWholeVisitLoadsWithoutMessages) {
  const auto loaded = Load(kVisits / "first_visit");
  EXPECT_TRUE(loaded->complete);
  EXPECT_TRUE(loaded->window.Messages().empty());
  EXPECT_EQ(loaded->window.FieldText(Field::Edit9), "さくら内科クリニック");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit8), "東京都世田谷区桜町1-2-3");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit10), "03-1234-5678");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit11), "03-1234-5679");
  EXPECT_EQ(loaded->window.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB"}));
  // The tick follows the clinic settings, not the system default: PrinterA is checked at index 0
  // while PrinterB stays the default, and JIS B5 is forced on for PrinterA alone.
  EXPECT_EQ(loaded->window.Checked(), (std::vector<bool>{true, false}));
  EXPECT_EQ(loaded->visit.SelectedPrinterIndex, 0);
  EXPECT_EQ(loaded->visit.DefaultPrinterName, "PrinterB");
  EXPECT_EQ(loaded->printers.jisB5ForcedOn, std::vector<std::string>{"PrinterA"});
  EXPECT_EQ(loaded->window.FieldText(Field::Edit2), "佐藤　花子");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit5), "2割");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit12), "C:\\QOR\\WORK");
  EXPECT_EQ(loaded->window.ColumnWidth(1), 420);
  // Cells are addressed by column, then row; row 0 holds the headings.
  EXPECT_EQ(loaded->window.Cell(3, 0), "回数,日数");
  EXPECT_EQ(loaded->window.Cell(1, 3), "初診（乳幼児時間外）加算");
  EXPECT_EQ(loaded->window.Cell(1, 4), "乳幼児指導");
  EXPECT_EQ(loaded->visit.CurrentRow, 5);
  EXPECT_EQ(loaded->visit.Host.Units.Count, 5);
  ASSERT_TRUE(loaded->visit.Sections.has_value());
  EXPECT_EQ((*loaded->visit.Sections)[Section::Guidance], TextList{"a1:80"});
}

TEST(RunLoadSequence, AMissingHostFileEndsTheLoadAtItsStep) {
  const struct {
    const char* missing;
    bool workFolderShown;
    bool patientShown;
    bool headerWritten;
  } cases[] = {
      {kHostConfigFile, false, false, false},
      {kPatientSummaryFile, true, false, false},
      {kDetailRecordFile, true, true, true},
  };
  for (const auto& c : cases) {
    VisitFolder folder("first_visit");
    folder.Remove(c.missing);
    const auto loaded = Load(folder.Path());
    const HeadlessWindow& window = loaded->window;
    EXPECT_FALSE(loaded->complete) << c.missing;
    // Exactly one message: the load stops at the first missing host file and does not go on to
    // complain about later ones.
    EXPECT_EQ(window.Messages(), std::vector<std::string>{std::string(c.missing) + "がありません"});
    // The clinic's name is there in every row, because the settings are loaded before any host
    // file.
    EXPECT_EQ(window.FieldText(Field::Edit9), "さくら内科クリニック") << c.missing;
    // An unfilled field still shows its own name, so a text other than "Edit12" proves that the
    // step ran.
    EXPECT_EQ(window.FieldText(Field::Edit12) != "Edit12", c.workFolderShown) << c.missing;
    EXPECT_EQ(window.FieldText(Field::Edit2) != "Edit2", c.patientShown) << c.missing;
    EXPECT_EQ(window.Cell(0, 0) == "部", c.headerWritten) << c.missing;
    // 60 is the width before the grid is set up and 420 the width after it, which happens only
    // once the patient summary has loaded.
    EXPECT_EQ(window.ColumnWidth(1), c.headerWritten ? 420 : 60) << c.missing;
    // No statement rows and no copay ratio without the detail record.
    EXPECT_EQ(window.UsedRowCount(), c.headerWritten ? 1 : 0) << c.missing;
    EXPECT_EQ(window.FieldText(Field::Edit5), "Edit5") << c.missing;
  }
}

TEST(RunLoadSequence, AnErrorInsideAStepIsShownAndKeepsWhatWasFilled) {
  const auto loaded = Load(kVisits / "bad_amount");
  EXPECT_FALSE(loaded->complete);
  // This visit also has no clinic settings, hence the first message. The second comes from an
  // amount in full-width digits, which is not taken as a number.
  EXPECT_EQ(loaded->window.Messages(),
            (std::vector<std::string>{kSettingsMissing, "'４５０円' は数値ではありません"}));
  // Edit4 was filled before the bad amount and keeps its text; Edit6 was not reached and keeps its
  // placeholder.
  EXPECT_EQ(loaded->window.FieldText(Field::Edit4), "150 点");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit6), "Edit6");
  EXPECT_EQ(loaded->window.UsedRowCount(), 0);  // the grid set-up comes after the summary
}

TEST(RunLoadSequence, ARecordThatEndsEarlyKeepsTheRatio) {
  const auto loaded = Load(kVisits / "truncated_record");
  EXPECT_FALSE(loaded->complete);
  // An ASSERT, because the next line reads the second message and must not run without it.
  ASSERT_EQ(loaded->window.Messages().size(), 2u);
  EXPECT_NE(loaded->window.Messages()[1].find("26 行"), std::string::npos);
  // The ratio is already shown when the record turns out too short, but no sections are stored.
  EXPECT_EQ(loaded->window.FieldText(Field::Edit5), "2割");
  EXPECT_FALSE(loaded->visit.Sections.has_value());
}

TEST(RunLoadSequence, AFolderInPlaceOfAFileCountsAsMissing) {
  VisitFolder folder("first_visit");
  folder.Remove(kDetailRecordFile);
  // A check that the path merely exists would let this folder through.
  fs::create_directory(folder.Path() / kDetailRecordFile);
  const auto loaded = Load(folder.Path());
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{"meistempがありません"});
}

TEST(RunLoadSequence, WithoutSettingsTheLoadSaysSoAndGoesOnWithEmptyClinicFields) {
  VisitFolder folder("first_visit");
  folder.Remove(kClinicSettingsFile);
  const auto loaded = Load(folder.Path());
  EXPECT_TRUE(loaded->complete);
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{kSettingsMissing});
  // Spells the text out once, since the other tests compare with the constant and would not notice
  // a change in it.
  EXPECT_EQ(kSettingsMissing,
            "設定ファイルがないので通常使うプリンタで印刷します\n"
            "医院名、電話、プリンタ等を入力後設定ボタンを押し一度終了して下さい");
  for (Field field : {Field::Edit8, Field::Edit9, Field::Edit10, Field::Edit11}) {
    // Empty, not "Edit8" and so on: the step still writes these fields when it has no settings.
    EXPECT_EQ(loaded->window.FieldText(field), "") << FieldName(field);
  }
  EXPECT_EQ(loaded->window.Checked(), (std::vector<bool>{false, false}));
  EXPECT_EQ(loaded->visit.SelectedPrinterIndex, -1);
  EXPECT_EQ(loaded->window.Cell(1, 1), "初診料");  // the statement is loaded as ever
}

TEST(RunLoadSequence, MessagesComeInTheOrderOfTheSteps) {
  VisitFolder folder("first_visit");
  folder.Remove(kClinicSettingsFile);
  folder.Remove(kPatientSummaryFile);
  // Built by hand because Load has no way to pass in an empty printer list.
  auto loaded = std::make_unique<Loaded>("auto");
  loaded->printers = testing::FakePrinterSystem({}, "");
  loaded->complete =
      RunLoadSequence(loaded->window, loaded->printers, folder.Path(), loaded->visit);
  EXPECT_EQ(
      loaded->window.Messages(),
      (std::vector<std::string>{"no default printer", kSettingsMissing, "meisai.txtがありません"}));
  // "auto" was given, but the load ended at the patient summary, before the print request.
  EXPECT_EQ(loaded->window.PreviewRequests(), 0);
}

TEST(RunLoadSequence, OnlyAFirstArgumentOfExactlyAutoPrintsAtTheEnd) {
  // The match is exact: case counts, and so does a trailing blank.
  const std::pair<std::string, int> cases[] = {{"auto", 1},  {"", 0},      {"AUTO", 0},
                                               {"auto ", 0}, {"autox", 0}, {"Auto", 0}};
  for (const auto& [argument, requests] : cases) {
    const auto loaded = Load(kVisits / "first_visit", argument);
    EXPECT_EQ(loaded->window.PreviewRequests(), requests) << argument;
  }
  // A load that ends early makes no print request.
  VisitFolder folder("first_visit");
  folder.Remove(kDetailRecordFile);
  EXPECT_EQ(Load(folder.Path(), "auto")->window.PreviewRequests(), 0);
  EXPECT_EQ(Load(kVisits / "bad_amount", "auto")->window.PreviewRequests(), 0);
}

TEST(HeadlessWindow, StartsLikeTheWindowAndGrowsToHoldEveryRow) {
  HeadlessWindow window;
  EXPECT_EQ(window.FieldText(Field::Edit1), "Edit1");
  EXPECT_EQ(window.FieldText(Field::Edit13), "Edit13");
  // Edit7 and ComboBox1 start empty, unlike the fields that start with their own names.
  EXPECT_EQ(window.FieldText(Field::Edit7), "");
  EXPECT_EQ(window.FieldText(Field::ComboBox1), "");
  EXPECT_EQ(window.RowCount(), 40);
  EXPECT_EQ(window.UsedRowCount(), 0);
  // Row 57 lies beyond the 40 rows at the start, so the grid must grow; counting from row 0, the
  // used rows become 58.
  window.SetCell(2, 57, "12");
  EXPECT_EQ(window.Cell(2, 57), "12");
  EXPECT_EQ(window.UsedRowCount(), 58);
  // Reading past the last row gives an empty text, not an error.
  EXPECT_EQ(window.Cell(0, 500), "");
}

}  // namespace
}  // namespace meisaisho
