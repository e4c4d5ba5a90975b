/*
 * Patient summary bytes go through ReadPatientSummary, and whatever was read is passed to
 * ShowPatientSummary, which writes texts into a field sink that these tests then inspect. The
 * cases pin down the texts with their units, the adding of the public expense line to the main
 * line, and what stays on show when a read stops early. Short tests of the clinic settings, detail
 * record and host config presenters follow, with the sink filled straight from structs instead of
 * a file.
 */
#include "visit/field_presenter.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/load_errors.h"
#include "support/recorded_fields.h"
#include "support/shift_jis.h"
#include "support/summary_line.h"
#include "text/numbers.h"

namespace meisaisho {
namespace {

using testing::RecordedFields;
using testing::SummaryLine;

// Reads the patient summary and shows what was read, as the load does. Returns the text of the
// error that stopped the read, or kNoError.
std::string ReadAndShow(std::string_view file, RecordedFields& fields,
                        PatientSummary* read = nullptr) {
  const ReadResult<PatientSummary> summary = ReadPatientSummary(Cp932View(file));
  // Shown before the failure is looked at: after an error, Value still holds what was read up to
  // that point, and the tests on stopped reads depend on seeing it.
  ShowPatientSummary(summary.Value, fields);
  if (read) *read = summary.Value;
  return summary.Failure ? summary.Failure->Text : testing::kNoError;
}

// The file is written here in UTF-8 and converted to Shift-JIS by the test. Only the fields listed
// in shown are compared, so a case names just those it is about.
struct SummaryCase {
  const char* what;
  std::string file;
  std::map<Field, std::string> shown;
};

TEST(ShowPatientSummary, FillsThePatientFields) {
  const std::string main = SummaryLine("01 234", "2026/12/14", "1200", "3600");
  const std::string publicLine = SummaryLine("00", "x", "300", "900");
  const SummaryCase cases[] = {
      {"main line only",
       "山田　太郎\r\nx\r\n" + main + "\r\n",
       {{Field::ChartNumber, "234"},
        {Field::PatientName, "山田　太郎"},
        {Field::VisitDate, "2026/12/14"},
        {Field::ReceiptDate, "2026/12/14"},
        {Field::TotalPoints, "1200 点"},
        {Field::CopayAmount, "3600 円"},
        {Field::BilledAmount, "3600 円"}}},
      {"public expense",
       "n\nx\n" + main + "\ny\n" + publicLine + "\n",
       {{Field::TotalPoints, "1200(公費分 300) 点"},
        {Field::CopayAmount, "4500 円"},
        {Field::BilledAmount, "4500 円"}}},
      {"public points 0",
       "n\nx\n" + main + "\ny\n" + SummaryLine("00", "x", "0", "900") + "\n",
       {{Field::TotalPoints, "1200 点"}, {Field::CopayAmount, "3600 円"}}},
      {"public points 00",
       "n\nx\n" + main + "\ny\n" + SummaryLine("00", "x", "00", "900") + "\n",
       {{Field::TotalPoints, "1200(公費分 00) 点"}, {Field::CopayAmount, "3600 円"}}},
      {"line 5 with fewer than 14 commas",
       "n\nx\n" + main + "\ny\n1,2,3\n",
       {{Field::TotalPoints, "1200 点"}, {Field::CopayAmount, "3600 円"}}},
      {"ends after a complete line 4",
       "n\nx\n" + main + "\ny\n",
       {{Field::CopayAmount, "3600 円"}}},
      {"line 3 ends the file without a line feed",
       "n\nx\n" + main,
       {{Field::BilledAmount, "3600 円"}}},
      {"line 5 ends the file without a line feed",
       "n\nx\n" + main + "\ny\n" + publicLine,
       {{Field::CopayAmount, "4500 円"}}},
      {"two-byte chart number",
       "n\nx\n" + SummaryLine("01", "d", "1", "2") + "\n",
       {{Field::ChartNumber, ""}}},
      {"CRs inside the name go, spaces stay",
       "山田 \r太郎\r\nx\n" + main + "\n",
       {{Field::PatientName, "山田 太郎"}}},
      {"a line longer than 126 bytes is read whole",
       "n\nx\n" + SummaryLine("01" + std::string(200, '9'), "d", "77", "5") + "\n",
       {{Field::ChartNumber, std::string(200, '9')},
        {Field::TotalPoints, "77 点"},
        {Field::CopayAmount, "5 円"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedFields fields;
    EXPECT_EQ(ReadAndShow(testing::ShiftJis(c.file), fields), testing::kNoError);
    for (const auto& [field, text] : c.shown)
      EXPECT_EQ(fields.Text(field), text) << c.what;
  }
}

// A summary line without its points field would take another field for the amount: the read
// ends there, and what it showed before stays.
TEST(ShowPatientSummary, FewerThan15FieldsEndTheReadAndShowNoAmount) {
  RecordedFields fields;
  PatientSummary summary;
  // Plain ASCII, so the text needs no Shift-JIS conversion. "0123,d,3,100" splits into 4 fields,
  // the count the message gives.
  EXPECT_EQ(
      ReadAndShow("n\nx\n0123,d,3,100\n", fields, &summary),
      "meisai.txt の 3 行目: 項目が 4 個しかありません (点数と金額の行には 15 個以上あるはずです)");
  EXPECT_FALSE(fields.Has(Field::TotalPoints));
  EXPECT_FALSE(fields.Has(Field::CopayAmount));
  EXPECT_FALSE(fields.Has(Field::BilledAmount));
  // The chart number comes from before the missing fields, so it is kept: "0123" without its first
  // two bytes.
  EXPECT_EQ(fields.Text(Field::ChartNumber), "23");
  // The amount stays at 0, so the 100 in the fourth field was not taken for it.
  EXPECT_EQ(summary.BilledAmount, 0);
}

// One file whose read must stop, with the exact message. Fields in neither list are not checked.
struct FailureCase {
  const char* what;
  std::string file;
  std::string message;
  std::vector<Field> shown;  // set before the error
  std::vector<Field> notShown;
};

TEST(ShowPatientSummary, ErrorsEndTheReadingAndKeepWhatWasShown) {
  const std::string main = SummaryLine("0100", "d", "12", "30");
  const FailureCase cases[] = {
      {"empty file",
       "",
       "meisai.txt は 0 行で終わっています。3 行目 (点数と負担金額の行) がありません",
       {},
       {Field::PatientName}},
      {"two lines",
       "山田\nx\n",
       "meisai.txt は 2 行で終わっています。3 行目 (点数と負担金額の行) がありません",
       {Field::PatientName},
       {Field::ChartNumber}},
      {"empty amount",
       "n\nx\n" + SummaryLine("0100", "d", "12", "") + "\n",
       "'' は数値ではありません",
       {Field::ChartNumber, Field::VisitDate, Field::TotalPoints},
       {Field::CopayAmount, Field::BilledAmount}},
      {"amount beyond 32 bits",
       "n\nx\n" + SummaryLine("0100", "d", "12", "2147483648") + "\n",
       "meisai.txt の 3 行目: 負担金額: " + TooLargeNumberMessage("2147483648"),
       {Field::TotalPoints},
       {Field::CopayAmount}},
      {"public points not a number",
       "n\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "3a", "9") + "\n",
       "'3a' は数値ではありません",
       {Field::TotalPoints, Field::CopayAmount},
       {}},
      {"public amount not a number",
       "n\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "3", "9円") + "\n",
       "'9円' は数値ではありません",
       {Field::CopayAmount},
       {}},
      {"public sum beyond 32 bits",
       "n\nx\n" + SummaryLine("0100", "d", "1", "2147483000") + "\ny\n" +
           SummaryLine("0", "d", "3", "1000") + "\n",
       "meisai.txt の 5 行目: 公費分を足した請求金額 2147484000 は扱える金額を超えています",
       {Field::CopayAmount},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordedFields fields;
    EXPECT_EQ(ReadAndShow(testing::ShiftJis(c.file), fields), c.message) << c.what;
    // Only presence is checked here, not the text.
    for (Field field : c.shown)
      EXPECT_TRUE(fields.Has(field)) << c.what;
    for (Field field : c.notShown)
      EXPECT_FALSE(fields.Has(field)) << c.what;
  }
}

// The points text takes the public points as written, so "3a" shows up in it even though it then
// fails as a number. The copay stays at the main line's 30, without the 9 of the public line.
TEST(ShowPatientSummary, APublicPointsErrorComesAfterThePointsAreShown) {
  RecordedFields fields;
  const std::string file = "n\nx\n" + SummaryLine("0100", "d", "12", "30") + "\ny\n" +
                           SummaryLine("0", "d", "3a", "9") + "\n";
  EXPECT_EQ(ReadAndShow(file, fields), "'3a' は数値ではありません");
  EXPECT_EQ(fields.Text(Field::TotalPoints), "12(公費分 3a) 点");
  EXPECT_EQ(fields.Text(Field::CopayAmount), "30 円");
}

TEST(ShowClinicSettings, FillsTheFourFieldsInTheirOrder) {
  // Keeps each call in turn, so a changed order, a field set twice or an extra field makes the
  // comparison fail.
  struct Recorder : FieldSink {
    std::vector<std::pair<Field, std::string>> set;
    void SetFieldText(Field field, const std::string& text) override {
      set.emplace_back(field, text);
    }
  } recorder;
  // The settings give the address before the phone, but the sink must get the phone first. "0" and
  // "P" must not reach it.
  ShowClinicSettings(ClinicSettings{"0", "P", "医院", "住所", "03", "04"}, recorder);
  const std::vector<std::pair<Field, std::string>> expected = {{Field::ClinicName, "医院"},
                                                               {Field::ClinicPhone, "03"},
                                                               {Field::ClinicAddress, "住所"},
                                                               {Field::ClinicFax, "04"}};
  EXPECT_EQ(recorder.set, expected);
}

// A ratio that was never read sets nothing, whereas one read as empty still shows the bare unit
// "割". "3" becomes "3割".
TEST(ShowDetailRecord, ShowsTheRatioInTenthsWhenItWasRead) {
  RecordedFields fields;
  DetailRecord record;
  // Must run before the loop: the sink is shared, so a ratio set earlier would make the check for
  // absence fail.
  ShowDetailRecord(record, fields);
  EXPECT_FALSE(fields.Has(Field::CopayRatio));
  for (const char* ratio : {"3", "10", ""}) {
    record.CopayRatio = ratio;
    ShowDetailRecord(record, fields);
    EXPECT_EQ(fields.Text(Field::CopayRatio), std::string(ratio) + "割");
  }
}

// With a default config the field is left unset rather than set to an empty text. The folder is
// shown exactly as named, backslashes and Japanese characters included.
TEST(ShowHostConfig, ShowsTheWorkFolderOnlyWhenTheFileNamesOne) {
  RecordedFields fields;
  HostConfig host;
  ShowHostConfig(host, fields);
  EXPECT_FALSE(fields.Has(Field::WorkFolder));
  host.WorkFolder = "C:\\QOR\\作業";
  ShowHostConfig(host, fields);
  EXPECT_EQ(fields.Text(Field::WorkFolder), "C:\\QOR\\作業");
}

}  // namespace
}  // namespace meisaisho
