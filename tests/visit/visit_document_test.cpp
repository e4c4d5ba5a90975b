#include "visit/visit_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/load_error.h"

namespace meisaisho {
namespace {

// A Japanese text as the document holds it (UTF-8). The only place these tests know how the
// document holds its texts.
std::string Japanese(const char8_t* utf8) {
  return reinterpret_cast<const char*>(utf8);
}

// A document as a load leaves it: a field and two rows, three printers with the second chosen
// and ticked, finished as a whole load. The grid is left as not set up, so setting it up can be
// tried as a change.
VisitDocument Loaded() {
  VisitDocument document;
  document.SetFieldText(Field::ChartNumber, "0001234");
  document.SetFieldText(Field::PatientName, Japanese(u8"山田　太郎"));
  document.SetCell(1, 0, "first visit");
  document.SetCell(2, 0, "288");
  document.SetCell(1, 1, "tests");
  document.SetPrinters({"PrinterA", "PrinterB", "PrinterC"}, "PrinterC");
  document.SetPrinterChoice("PrinterB", 1, {false, true});
  document.FinishLoad(true);
  return document;
}

TEST(VisitDocument, StartsEmptyWithItsInitialRowsAndNothingToIssue) {
  const VisitDocument document;
  for (int field = 0; field < kFieldCount; ++field) {
    SCOPED_TRACE(field);
    EXPECT_EQ(document.FieldText(static_cast<Field>(field)), "");
    EXPECT_EQ(document.LoadedFieldText(static_cast<Field>(field)), "");
  }
  EXPECT_EQ(document.RowCount(), VisitDocument::kInitialRowCount);
  EXPECT_EQ(document.UsedRowCount(), 0);
  EXPECT_FALSE(document.StatementGridSetUp());
  EXPECT_EQ(document.PrinterEntryCount(), 0);
  EXPECT_EQ(document.FirstCheckedPrinterEntry(), -1);
  EXPECT_FALSE(document.LoadComplete());
  EXPECT_FALSE(document.Issuable());
  EXPECT_FALSE(document.HasEdits());
}

TEST(VisitDocument, KeepsTheLoadedValueBesideTheEditedOne) {
  VisitDocument document = Loaded();
  EXPECT_FALSE(document.HasEdits());

  document.SetFieldText(Field::PatientName, Japanese(u8"山田　花子"));
  document.SetCell(2, 0, "300");
  EXPECT_EQ(document.FieldText(Field::PatientName), Japanese(u8"山田　花子"));
  EXPECT_EQ(document.LoadedFieldText(Field::PatientName), Japanese(u8"山田　太郎"));
  EXPECT_EQ(document.Cell(2, 0), "300");
  EXPECT_EQ(document.LoadedCell(2, 0), "288");
  EXPECT_TRUE(document.HasEdits());

  // Typed back as the load gave them, nothing is edited any more.
  document.SetFieldText(Field::PatientName, Japanese(u8"山田　太郎"));
  document.SetCell(2, 0, "288");
  EXPECT_FALSE(document.HasEdits());
}

// The totals hold their numbers beside their texts; a text that is no number is kept as typed.
TEST(VisitDocument, ReadsTheNumbersOfTheFieldsWithAUnitFromTheirTexts) {
  const struct {
    Field Of;
    std::string Text;
    std::optional<std::int64_t> Number;
  } cases[] = {
      {Field::TotalPoints, Japanese(u8"2545 点"), 2545},
      {Field::TotalPoints, Japanese(u8"412(公費分 120) 点"), std::nullopt},
      {Field::CopayRatio, Japanese(u8"3割"), 3},
      {Field::CopayRatio, Japanese(u8"3 割"), std::nullopt},
      {Field::CopayAmount, Japanese(u8"-120 円"), -120},
      {Field::CopayAmount, Japanese(u8"7640円"), std::nullopt},
      {Field::BilledAmount, Japanese(u8"7640 円"), 7640},
      {Field::BilledAmount, Japanese(u8"7640 点"), std::nullopt},
      {Field::BilledAmount, Japanese(u8"未定"), std::nullopt},
      {Field::ChartNumber, "0001234", std::nullopt},  // a field without a unit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    VisitDocument document;
    document.SetFieldText(c.Of, c.Text);
    EXPECT_EQ(document.FieldText(c.Of), c.Text);
    EXPECT_EQ(document.FieldNumber(c.Of), c.Number);
    if (c.Of == Field::ChartNumber) {
      EXPECT_THROW(document.FieldValue(c.Of), std::invalid_argument);
    } else {
      EXPECT_EQ(document.FieldValue(c.Of).Number, c.Number);
      EXPECT_EQ(document.FieldValue(c.Of).Shown, c.Text);
    }
    // Typed over, the number is read again; cleared, there is none.
    document.SetFieldText(c.Of, Japanese(u8"？"));
    EXPECT_EQ(document.FieldNumber(c.Of), std::nullopt);
    document.SetFieldText(c.Of, c.Text);
    document.ClearLoadedState();
    EXPECT_EQ(document.FieldNumber(c.Of), std::nullopt);
  }
}

// Each kind of change against the document the load left: whether it counts as an edit.
struct EditCase {
  const char* Name;
  void (*Change)(VisitDocument&);
  bool Edited;
};

// The row's name, as the test list shows it.
void PrintTo(const EditCase& row, std::ostream* out) {
  *out << row.Name;
}

class VisitDocumentEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(VisitDocumentEdits, CountOnlyWhatDiffersFromTheLoad) {
  VisitDocument document = Loaded();
  GetParam().Change(document);
  EXPECT_EQ(document.HasEdits(), GetParam().Edited);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VisitDocumentEdits,
    ::testing::Values(
        EditCase{"NoChange", [](VisitDocument&) {}, false},
        EditCase{"FieldTyped", [](VisitDocument& d) { d.SetFieldText(Field::Remarks, "note"); },
                 true},
        EditCase{"FieldSetToItsLoadedText",
                 [](VisitDocument& d) { d.SetFieldText(Field::ChartNumber, "0001234"); }, false},
        EditCase{"CellChanged", [](VisitDocument& d) { d.SetCell(1, 1, "other"); }, true},
        EditCase{"CellEmptied", [](VisitDocument& d) { d.SetCell(1, 1, ""); }, true},
        EditCase{"EmptyCellWrittenEmpty", [](VisitDocument& d) { d.SetCell(3, 4, ""); }, false},
        EditCase{"TextBelowTheLastRow", [](VisitDocument& d) { d.SetCell(0, 44, "x"); }, true},
        // The rows it added read as empty, as the load's rows there did.
        EditCase{"EmptyTextBelowTheLastRow", [](VisitDocument& d) { d.SetCell(0, 44, ""); }, false},
        EditCase{"PrinterTicked", [](VisitDocument& d) { d.SetPrinterTicked(2, true); }, true},
        EditCase{"PrinterUnticked", [](VisitDocument& d) { d.SetPrinterTicked(1, false); }, true},
        EditCase{"TickMovedAndBack",
                 [](VisitDocument& d) {
                   d.SetPrinterTicked(1, false);
                   d.SetPrinterTicked(0, true);
                   d.SetPrinterTicked(0, false);
                   d.SetPrinterTicked(1, true);
                 },
                 false},
        EditCase{"TickOutsideTheList", [](VisitDocument& d) { d.SetPrinterTicked(3, true); },
                 false},
        EditCase{"GridSetUp", [](VisitDocument& d) { d.MarkStatementGridSetUp(); }, false},
        EditCase{"MessageAdded", [](VisitDocument& d) { d.AddMessage("note"); }, false}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.Name); });

struct CellPlace {
  int Column, Row;
};

TEST(VisitDocument, ReadsCellsOutsideItsRowsAsEmpty) {
  const VisitDocument document = Loaded();
  const CellPlace outside[] = {{-1, 0}, {4, 0}, {1, -1}, {1, 39}, {1, 1000}, {0, 39}};
  for (const auto& [column, row] : outside) {
    SCOPED_TRACE(::testing::Message() << "(" << column << ", " << row << ")");
    EXPECT_EQ(document.Cell(column, row), "");
    EXPECT_EQ(document.LoadedCell(column, row), "");
  }
  EXPECT_EQ(document.RowCount(), VisitDocument::kInitialRowCount);
}

TEST(VisitDocument, RefusesToWriteOutsideItsColumnsOrAboveItsFirstRow) {
  // Row 0 is the first.
  const CellPlace outside[] = {{-1, 0}, {4, 0}, {1, -2}, {0, -1}, {3, -1}};
  for (const auto& [column, row] : outside) {
    SCOPED_TRACE(::testing::Message() << "(" << column << ", " << row << ")");
    VisitDocument document = Loaded();
    EXPECT_THROW(document.SetCell(column, row, "x"), std::out_of_range);
    EXPECT_EQ(document.RowCount(), VisitDocument::kInitialRowCount);
    EXPECT_FALSE(document.HasEdits());
  }
}

TEST(VisitDocument, WritingBelowTheLastRowAddsTheRowsUpToIt) {
  VisitDocument document = Loaded();
  document.SetCell(3, 51, Japanese(u8"回数"));
  EXPECT_EQ(document.RowCount(), 52);
  EXPECT_EQ(document.Cell(3, 51), Japanese(u8"回数"));
  EXPECT_EQ(document.LoadedCell(3, 51), "");
  for (int row = VisitDocument::kInitialRowCount; row < 51; ++row) {
    for (int column = 0; column < VisitDocument::kColumnCount; ++column)
      EXPECT_EQ(document.Cell(column, row), "") << column << ", " << row;
  }
  EXPECT_EQ(document.UsedRowCount(), 52);
  // Once the load is finished there, it is the loaded value.
  document.FinishLoad(true);
  EXPECT_EQ(document.LoadedCell(3, 51), Japanese(u8"回数"));
  EXPECT_FALSE(document.HasEdits());
}

struct UsedRowsCase {
  const char* Name;
  std::vector<CellPlace> Written;  // "x" in each
  std::vector<CellPlace> Emptied;  // then "" in each
  int UsedRows;
};

// The row's name, as the test list shows it.
void PrintTo(const UsedRowsCase& row, std::ostream* out) {
  *out << row.Name;
}

class VisitDocumentUsedRows : public ::testing::TestWithParam<UsedRowsCase> {};

TEST_P(VisitDocumentUsedRows, CountUpToTheLastRowHoldingText) {
  VisitDocument document;
  for (const auto& [column, row] : GetParam().Written)
    document.SetCell(column, row, "x");
  for (const auto& [column, row] : GetParam().Emptied)
    document.SetCell(column, row, "");
  EXPECT_EQ(document.UsedRowCount(), GetParam().UsedRows);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, VisitDocumentUsedRows,
    ::testing::Values(UsedRowsCase{"Empty", {}, {}, 0},
                      UsedRowsCase{"FirstRowOnly", {{0, 0}}, {}, 1},
                      UsedRowsCase{"LastColumnOfRowFour", {{0, 0}, {3, 4}}, {}, 5},
                      UsedRowsCase{"GapsBetween", {{1, 1}, {1, 8}}, {}, 9},
                      UsedRowsCase{"LastRowEmptiedAgain", {{1, 1}, {1, 8}}, {{1, 8}}, 2},
                      UsedRowsCase{"EverythingEmptied", {{1, 1}}, {{1, 1}}, 0},
                      UsedRowsCase{"LastOfTheInitialRows", {{2, 38}}, {}, 39},
                      UsedRowsCase{"BelowTheInitialRows", {{2, 59}}, {}, 60},
                      UsedRowsCase{"RowsAddedThenEmptied", {{2, 59}}, {{2, 59}}, 0}),
    [](const ::testing::TestParamInfo<UsedRowsCase>& info) {
      return std::string(info.param.Name);
    });

struct FinishCase {
  const char* Name;
  bool Complete;
  std::vector<std::string> CutFiles;
  bool Issuable;
};

// The row's name, as the test list shows it.
void PrintTo(const FinishCase& row, std::ostream* out) {
  *out << row.Name;
}

class VisitDocumentFinish : public ::testing::TestWithParam<FinishCase> {};

// Only a load that ran to its end and read every host file whole may be issued.
TEST_P(VisitDocumentFinish, IssuableOnlyWhenCompleteAndNoFileWasCut) {
  VisitDocument document;
  document.SetCutFiles(GetParam().CutFiles);
  document.FinishLoad(GetParam().Complete);
  EXPECT_EQ(document.LoadComplete(), GetParam().Complete);
  EXPECT_EQ(document.CutFiles(), GetParam().CutFiles);
  EXPECT_EQ(document.Issuable(), GetParam().Issuable);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, VisitDocumentFinish,
    ::testing::Values(FinishCase{"Whole", true, {}, true},
                      FinishCase{"CompleteWithTheRecordCut", true, {"meistemp"}, false},
                      FinishCase{
                          "CompleteWithTwoFilesCut", true, {"meisai.txt", "meistemp"}, false},
                      FinishCase{"EndedEarly", false, {}, false},
                      FinishCase{"EndedEarlyWithAFileCut", false, {"meisai.txt"}, false}),
    [](const ::testing::TestParamInfo<FinishCase>& info) { return std::string(info.param.Name); });

TEST(VisitDocument, ClearLoadedStateGoesBackToBeforeTheLoadButKeepsTheMessages) {
  VisitDocument document = Loaded();
  document.SetCell(1, 49, "below");
  document.MarkStatementGridSetUp();
  document.SetFieldText(Field::Remarks, "?");
  document.SetCutFiles({"meistemp"});
  document.SetPrinterTicked(2, true);
  document.AddMessage("first");
  document.AddMessage(Japanese(u8"二番目"));

  document.ClearLoadedState();
  for (int field = 0; field < kFieldCount; ++field) {
    SCOPED_TRACE(field);
    EXPECT_EQ(document.FieldText(static_cast<Field>(field)), "");
  }
  EXPECT_EQ(document.RowCount(), VisitDocument::kInitialRowCount);
  EXPECT_EQ(document.UsedRowCount(), 0);
  EXPECT_FALSE(document.StatementGridSetUp());
  EXPECT_TRUE(document.CutFiles().empty());
  EXPECT_FALSE(document.LoadComplete());
  EXPECT_FALSE(document.Issuable());
  EXPECT_FALSE(document.Visit().Settings.has_value());
  EXPECT_EQ(document.Messages(), (std::vector<std::string>{"first", Japanese(u8"二番目")}));
  // The printers are listed and chosen apart from the load, so a load that starts again keeps them.
  EXPECT_EQ(document.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB", "PrinterC"}));
  EXPECT_EQ(document.Checked(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(document.ChosenPrinter(), "PrinterC");
  EXPECT_EQ(document.SelectedPrinterIndex(), 2);
  EXPECT_EQ(document.DefaultPrinterName(), "PrinterC");
}

// The list comes with none ticked and the print going to the system's default printer; the
// choice then ticks as it was given, and those ticks are the ones edits are measured against.
TEST(VisitDocument, TakesThePrinterListAndTheChoiceMadeOfIt) {
  VisitDocument document;
  document.SetPrinters({"PrinterA", "PrinterB", "PrinterC"}, "PrinterC");
  EXPECT_EQ(document.PrinterEntryCount(), 3);
  EXPECT_EQ(document.Checked(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(document.ChosenPrinter(), "PrinterC");
  EXPECT_EQ(document.SelectedPrinterIndex(), -1);
  EXPECT_EQ(document.DefaultPrinterName(), "PrinterC");
  EXPECT_FALSE(document.HasEdits());

  // Ticks given for fewer printers than the list holds leave the rest unticked.
  document.SetPrinterChoice("PrinterA", 0, {true});
  EXPECT_EQ(document.Checked(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(document.ChosenPrinter(), "PrinterA");
  EXPECT_EQ(document.SelectedPrinterIndex(), 0);
  EXPECT_EQ(document.FirstCheckedPrinterEntry(), 0);
  EXPECT_FALSE(document.HasEdits());
  document.SetPrinterTicked(1, true);
  EXPECT_TRUE(document.HasEdits());

  // A system without printers: an empty list and no printer to print to.
  document.SetPrinters({}, "");
  EXPECT_EQ(document.PrinterEntryCount(), 0);
  EXPECT_EQ(document.ChosenPrinter(), "");
  EXPECT_EQ(document.FirstCheckedPrinterEntry(), -1);
}

TEST(VisitDocument, TicksOnlyPrintersOfItsList) {
  VisitDocument document;
  document.SetPrinters({"PrinterA", "PrinterB"}, "");
  document.AddPrinterEntry("PrinterC");
  EXPECT_EQ(document.Checked(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(document.FirstCheckedPrinterEntry(), -1);
  document.CheckPrinterEntry(2);
  EXPECT_EQ(document.FirstCheckedPrinterEntry(), 2);

  // The load asking for a printer the list does not hold is an error of the load; a tick from
  // outside the list changes nothing.
  for (int position : {-1, 3}) {
    SCOPED_TRACE(position);
    EXPECT_THROW(document.CheckPrinterEntry(position), LoadError);
    document.SetPrinterTicked(position, true);
    EXPECT_EQ(document.Checked(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(document.PrinterEntry(position), "");
  }
  EXPECT_EQ(document.PrinterEntry(1), "PrinterB");
  EXPECT_EQ(document.Printers(), (std::vector<std::string>{"PrinterA", "PrinterB", "PrinterC"}));
}

// The user's ticks: one printer at a time, and the print goes to it at once; taking the tick
// away leaves the system's default printer.
TEST(VisitDocument, ATickChoosesThePrinterAndClearsTheOthers) {
  struct Step {
    int Position;
    bool Ticked;
    std::vector<bool> Checked;
    std::string Chosen;
    int Index;
  };
  const Step steps[] = {
      {0, true, {true, false, false}, "PrinterA", 0},
      {2, true, {false, false, true}, "PrinterC", 2},
      {0, false, {false, false, true}, "PrinterC", 2},  // no tick there to take away
      {2, false, {false, false, false}, "PrinterB", -1},
      {1, true, {false, true, false}, "PrinterB", 1},
  };
  VisitDocument document;
  document.SetPrinters({"PrinterA", "PrinterB", "PrinterC"}, "PrinterB");
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::Message() << step.Position << (step.Ticked ? " ticked" : " unticked"));
    document.SetPrinterTicked(step.Position, step.Ticked);
    EXPECT_EQ(document.Checked(), step.Checked);
    EXPECT_EQ(document.ChosenPrinter(), step.Chosen);
    EXPECT_EQ(document.SelectedPrinterIndex(), step.Index);
  }
}

}  // namespace
}  // namespace meisaisho
