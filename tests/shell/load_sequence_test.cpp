#include "shell/load_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "shell/headless_window.h"

namespace meisaisho {
namespace {

namespace fs = std::filesystem;

const fs::path kVisits = fs::path(MEISAISHO_FIXTURES_DIR) / "visits";

// A copy of a fixture visit in a folder of its own, so single files can be taken away.
class VisitFolder {
 public:
  explicit VisitFolder(const std::string& fixture) {
    path_ = fs::temp_directory_path() /
            ("meisaisho-" + fixture + "-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
    fs::copy(kVisits / fixture, path_);
  }
  ~VisitFolder() { fs::remove_all(path_); }
  const fs::path& Path() const { return path_; }
  void Remove(const char* file) const { fs::remove(path_ / file); }

 private:
  fs::path path_;
};

struct Loaded {
  HeadlessWindow window;
  VisitState visit;
  bool complete = false;
};

std::unique_ptr<Loaded> Load(const fs::path& folder) {
  auto loaded = std::make_unique<Loaded>();
  loaded->complete = RunLoadSequence(loaded->window, folder, loaded->visit);
  return loaded;
}

TEST(RunLoadSequence, AWholeVisitLoadsWithoutMessages) {
  const auto loaded = Load(kVisits / "first_visit");
  EXPECT_TRUE(loaded->complete);
  EXPECT_TRUE(loaded->window.Messages().empty());
  EXPECT_EQ(loaded->window.FieldText(Field::Edit2), "佐藤　花子");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit5), "2割");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit12), "C:\\QOR\\WORK");
  EXPECT_EQ(loaded->window.ColumnWidth(1), 420);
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
    EXPECT_EQ(window.Messages(), std::vector<std::string>{std::string(c.missing) + "がありません"});
    EXPECT_EQ(window.FieldText(Field::Edit12) != "Edit12", c.workFolderShown) << c.missing;
    EXPECT_EQ(window.FieldText(Field::Edit2) != "Edit2", c.patientShown) << c.missing;
    EXPECT_EQ(window.Cell(0, 0) == "部", c.headerWritten) << c.missing;
    EXPECT_EQ(window.ColumnWidth(1), c.headerWritten ? 420 : 60) << c.missing;
    // No statement rows and no copay ratio without the detail record.
    EXPECT_EQ(window.UsedRowCount(), c.headerWritten ? 1 : 0) << c.missing;
    EXPECT_EQ(window.FieldText(Field::Edit5), "Edit5") << c.missing;
  }
}

TEST(RunLoadSequence, AnErrorInsideAStepIsShownAndKeepsWhatWasFilled) {
  const auto loaded = Load(kVisits / "bad_amount");
  EXPECT_FALSE(loaded->complete);
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{"'４５０円' は数値ではありません"});
  EXPECT_EQ(loaded->window.FieldText(Field::Edit4), "150 点");
  EXPECT_EQ(loaded->window.FieldText(Field::Edit6), "Edit6");
  EXPECT_EQ(loaded->window.UsedRowCount(), 0);  // the grid set-up comes after the summary
}

TEST(RunLoadSequence, ARecordThatEndsEarlyKeepsTheRatio) {
  const auto loaded = Load(kVisits / "truncated_record");
  EXPECT_FALSE(loaded->complete);
  ASSERT_EQ(loaded->window.Messages().size(), 1u);
  EXPECT_NE(loaded->window.Messages()[0].find("26 行"), std::string::npos);
  EXPECT_EQ(loaded->window.FieldText(Field::Edit5), "2割");
  EXPECT_FALSE(loaded->visit.Sections.has_value());
}

TEST(RunLoadSequence, AFolderInPlaceOfAFileCountsAsMissing) {
  VisitFolder folder("first_visit");
  folder.Remove(kDetailRecordFile);
  fs::create_directory(folder.Path() / kDetailRecordFile);
  const auto loaded = Load(folder.Path());
  EXPECT_EQ(loaded->window.Messages(), std::vector<std::string>{"meistempがありません"});
}

TEST(HeadlessWindow, StartsLikeTheWindowAndGrowsToHoldEveryRow) {
  HeadlessWindow window;
  EXPECT_EQ(window.FieldText(Field::Edit1), "Edit1");
  EXPECT_EQ(window.FieldText(Field::Edit13), "Edit13");
  EXPECT_EQ(window.FieldText(Field::Edit7), "");
  EXPECT_EQ(window.FieldText(Field::ComboBox1), "");
  EXPECT_EQ(window.RowCount(), 40);
  EXPECT_EQ(window.UsedRowCount(), 0);
  window.SetCell(2, 57, "12");
  EXPECT_EQ(window.Cell(2, 57), "12");
  EXPECT_EQ(window.UsedRowCount(), 58);
  EXPECT_EQ(window.Cell(0, 500), "");
}

}  // namespace
}  // namespace meisaisho
