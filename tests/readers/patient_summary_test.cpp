#include "readers/patient_summary.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/load_errors.h"
#include "support/shift_jis.h"
#include "support/summary_line.h"
#include "text/load_error.h"
#include "text/numbers.h"

namespace meisaisho {
namespace {

using testing::SummaryLine;

// Holds what the scanner's two callbacks were given. Fields closed by a comma carry their number,
// counted from 1; the text after the last comma goes to lineEnds. That is a vector so that a line
// end reported twice, or not at all, fails the comparison.
struct ScannedLine {
  std::vector<std::pair<int, std::string>> fields;
  std::vector<std::string> lineEnds;
};

// Both callbacks append, so the vectors keep the order of the calls as well as their contents.
ScannedLine Scan(std::string_view text) {
  ScannedLine scanned;
  ScanSummaryLine(
      Cp932View(text),
      [&](int k, Cp932View f) { scanned.fields.emplace_back(k, testing::BytesOf(f)); },
      [&](Cp932View f) { scanned.lineEnds.push_back(testing::BytesOf(f)); });
  return scanned;
}

// White space goes from inside a field too, so " 01 234" becomes "01234". A field of nothing but
// white space is still reported, as field 3 shows; dropping it would shift the numbers of the
// fields after it.
TEST(ScanSummaryLine, SplitsAtCommasAndLeavesOutWhiteSpace) {
  const ScannedLine scanned = Scan(" 01 234,\t2026/12/14\r,\v\f,last ");
  EXPECT_EQ(scanned.fields,
            (std::vector<std::pair<int, std::string>>{{1, "01234"}, {2, "2026/12/14"}, {3, ""}}));
  // No comma follows "last", so it arrives through the line-end callback and not as field 4.
  EXPECT_EQ(scanned.lineEnds, std::vector<std::string>{"last"});
}

TEST(ScanSummaryLine, NeverTakesADoubleByteCharacterApart) {
  // "ソ" is 0x83 0x5C and "表" 0x95 0x5C: their second bytes stay theirs, blank or not.
  const ScannedLine whole = Scan("a\x83\x5C,\x95\x5C \x81\x40,c");
  // The plain space between the two characters of field 2 is dropped, while 0x81 0x40, the
  // full-width space, is kept as a double-byte character.
  EXPECT_EQ(whole.fields,
            (std::vector<std::pair<int, std::string>>{{1, "a\x83\x5C"}, {2, "\x95\x5C\x81\x40"}}));
  EXPECT_EQ(whole.lineEnds, std::vector<std::string>{"c"});
}

TEST(ScanSummaryLine, ALeadByteNeverSwallowsASeparatorOrADigit) {
  // No character ends in ',' or a digit: a lead byte before one stands alone.
  const ScannedLine scanned = Scan(
      "0\x82,2635,\x82"
      "7,9\x83");
  // The literals are split after \x82 because a hex escape takes every hex digit that follows:
  // "\x827" would be one escape, not a byte and a '7'.
  EXPECT_EQ(scanned.fields, (std::vector<std::pair<int, std::string>>{{1, "0\x82"},
                                                                      {2, "2635"},
                                                                      {3,
                                                                       "\x82"
                                                                       "7"}}));
  EXPECT_EQ(scanned.lineEnds, std::vector<std::string>{"9\x83"});
}

// With no byte left to pair with 0x83, the scanner must neither wait for one nor drop the line
// end, or the last field would be lost.
TEST(ScanSummaryLine, ALeadByteAtTheEndStaysAloneAndTheLineStillEnds) {
  const ScannedLine scanned = Scan("x,12\x83");
  EXPECT_EQ(scanned.lineEnds, std::vector<std::string>{"12\x83"});
}

TEST(ScanSummaryLine, KeepsOtherHighBytes) {
  // Half-width katakana and bytes that start no character are kept as they are.
  EXPECT_EQ(Scan("\xB1\x80\xFD").lineEnds, std::vector<std::string>{"\xB1\x80\xFD"});
}

// A read that stops still hands back what it had, so each case states both the expected values and
// whether a failure comes with them.
TEST(ReadPatientSummary, ReadsAsFarAsTheFileGoes) {
  const std::string main = SummaryLine("01 234", "2026/12/14", "1200", "0360");
  PatientSummary whole;
  whole.PatientName = "山田　太郎";
  // The scanned field is "01234"; the chart number is what follows its first two bytes.
  whole.ChartNumber = "234";
  whole.VisitDate = "2026/12/14";
  whole.PointsText = "1200(公費分 300)";
  whole.AmountText = "0360";
  whole.PublicAmountText = "900";
  whole.BilledAmount = 1260;
  whole.PublicAmountAdded = true;
  PatientSummary noPublic = whole;
  noPublic.PointsText = "1200";
  noPublic.PublicAmountText.clear();
  noPublic.BilledAmount = 360;
  noPublic.PublicAmountAdded = false;
  PatientSummary nameOnly;
  nameOnly.PatientName = "山田　太郎";
  PatientSummary amountNoNumber = noPublic;  // read up to the amount, which is no number
  // The text is absent, not empty, when the amount proves to be no number; the points read before
  // it stay.
  amountNoNumber.AmountText.reset();
  amountNoNumber.BilledAmount = 0;
  PatientSummary publicNoNumber = noPublic;  // the public points are shown, then prove no number
  publicNoNumber.PointsText = "1200(公費分 3a)";
  const struct {
    const char* what;
    std::string file;
    PatientSummary read;
    bool stopped;
  } cases[] = {
      {"with public expense",
       "山田　太郎\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "300", "900") + "\n", whole,
       false},
      {"without line 5", "山田　太郎\nx\n" + main + "\n", noPublic, false},
      {"two lines", "山田　太郎\nx\n", nameOnly, true},
      {"amount no number",
       "山田　太郎\nx\n" + SummaryLine("01 234", "2026/12/14", "1200", "x") + "\n", amountNoNumber,
       true},
      {"public points no number",
       "山田　太郎\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "3a", "900") + "\n",
       publicNoNumber, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult<PatientSummary> summary =
        ReadPatientSummary(Cp932View(testing::ShiftJis(c.file)));
    // The values below are compared in stopped cases too, so a read that cleared them on failure
    // would not pass.
    EXPECT_EQ(summary.Failure.has_value(), c.stopped);
    EXPECT_EQ(summary.Value.PatientName, c.read.PatientName);
    EXPECT_EQ(summary.Value.ChartNumber, c.read.ChartNumber);
    EXPECT_EQ(summary.Value.VisitDate, c.read.VisitDate);
    EXPECT_EQ(summary.Value.PointsText, c.read.PointsText);
    EXPECT_EQ(summary.Value.AmountText, c.read.AmountText);
    EXPECT_EQ(summary.Value.PublicAmountText, c.read.PublicAmountText);
    EXPECT_EQ(summary.Value.BilledAmount, c.read.BilledAmount);
    EXPECT_EQ(summary.Value.PublicAmountAdded, c.read.PublicAmountAdded);
  }
}

TEST(ReadPatientSummary, AStoppedReadKeepsTheKindOfItsError) {
  // The conversion error is shown as it stands; the others get the load's advice after them.
  const std::pair<std::string, bool> cases[] = {
      {"n\nx\n" + SummaryLine("1", "2", "3", "x") + "\n", true}, {"n\n", false}};
  for (const auto& [file, conversion] : cases) {
    SCOPED_TRACE(file);
    const ReadResult<PatientSummary> summary = ReadPatientSummary(Cp932View(file));
    ASSERT_TRUE(summary.Failure.has_value());
    EXPECT_EQ(summary.Failure->Conversion, conversion);
    // The type thrown must agree with the Conversion flag, and its text with the stored one.
    // Returning without a throw is a failure as well.
    try {
      summary.RaiseFailure();
      ADD_FAILURE() << "no error raised";
    } catch (const ConversionError& error) {
      EXPECT_TRUE(conversion);
      EXPECT_EQ(error.Text(), summary.Failure->Text);
    } catch (const LoadError& error) {
      EXPECT_FALSE(conversion);
      EXPECT_EQ(error.Text(), summary.Failure->Text);
    }
  }
}

TEST(ReadPatientSummary, AMalformedSummaryLineEndsTheReadNamingTheLine) {
  // Each would otherwise pass as a statement: another field taken as the amount, a negative sum.
  const std::string main = SummaryLine("0100", "d", "12", "30");
  // Two fields here, eleven "h" for fields 3 to 13, and the points 2635 as field 14. The amount is
  // a line's last field, so without a count check 2635 would be taken for it.
  std::string fourteenFields = "0100,d";
  for (int field = 3; field <= 13; ++field)
    fourteenFields += ",h";
  fourteenFields += ",2635";
  const struct {
    const char* what;
    std::string file;
    std::string message;
  } cases[] = {
      {"14 fields", "n\nx\n" + fourteenFields + "\n",
       "meisai.txt の 3 行目: 項目が 14 個しかありません (点数と金額の行には 15 "
       "個以上あるはずです)"},
      {"1 field", "n\nx\n010001234\n",
       "meisai.txt の 3 行目: 項目が 1 個しかありません (点数と金額の行には 15 "
       "個以上あるはずです)"},
      {"negative points", "n\nx\n" + SummaryLine("0100", "d", "-2635", "30") + "\n",
       "meisai.txt の 3 行目: 合計点数 -2635 が負の数です"},
      {"negative amount", "n\nx\n" + SummaryLine("0100", "d", "12", "-7910") + "\n",
       "meisai.txt の 3 行目: 負担金額 -7910 が負の数です"},
      {"points no number", "n\nx\n" + SummaryLine("0100", "d", "２２５", "30") + "\n",
       "meisai.txt の 3 行目: 合計点数 '２２５' は数値ではありません"},
      {"empty points", "n\nx\n" + SummaryLine("0100", "d", "", "30") + "\n",
       "meisai.txt の 3 行目: 合計点数 '' は数値ではありません"},
      {"points too large", "n\nx\n" + SummaryLine("0100", "d", "99999999999", "30") + "\n",
       "meisai.txt の 3 行目: 合計点数: " + TooLargeNumberMessage("99999999999")},
      {"negative public points",
       "n\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "-3", "9") + "\n",
       "meisai.txt の 5 行目: 公費分の点数 -3 が負の数です"},
      {"negative public amount",
       "n\nx\n" + main + "\ny\n" + SummaryLine("0", "d", "3", "-9") + "\n",
       "meisai.txt の 5 行目: 公費分の金額 -9 が負の数です"},
      {"chart number starting inside a character",
       "n\nx\n" + SummaryLine("0１0001234", "d", "12", "30") + "\n",
       "meisai.txt の 3 行目: カルテ番号の欄 '0１0001234' の 3 バイト目が文字の途中です"},
      {"name past 1 KiB", std::string(1025, 'a') + "\nx\n" + main + "\n",
       "meisai.txt の 1 行目: 患者名の行が 1025 バイトあり、長すぎます (1024 バイトまでです)"},
      {"summary line past 1 KiB",
       "n\nx\n" + SummaryLine("0100", "d", "12", "30" + std::string(1024, '0')) + "\n",
       "meisai.txt の 3 行目: 点数と負担金額の行が 1077 バイトあり、長すぎます (1024 "
       "バイトまでです)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult<PatientSummary> summary =
        ReadPatientSummary(Cp932View(testing::ShiftJis(c.file)));
    // Ends the test at the first case without a failure, since the checks below dereference it.
    ASSERT_TRUE(summary.Failure.has_value());
    EXPECT_EQ(summary.Failure->Text, c.message);
    // Even points that are no number count as a plain load error here, unlike an amount that is no
    // number.
    EXPECT_FALSE(summary.Failure->Conversion);
  }
  // Exactly 15 fields, the fewest with the points and the amount, are read.
  const ReadResult<PatientSummary> fifteen =
      ReadPatientSummary(Cp932View("n\nx\n" + fourteenFields + ",30\n"));
  // The streamed text is evaluated only when the assertion fails, which is just when Failure holds
  // a value.
  ASSERT_FALSE(fifteen.Failure.has_value()) << fifteen.Failure->Text;
  EXPECT_EQ(fifteen.Value.PointsText, "2635");
  EXPECT_EQ(fifteen.Value.BilledAmount, 30);
  // A name of 1 KiB is still read.
  EXPECT_FALSE(ReadPatientSummary(Cp932View(std::string(1024, 'a') + "\nx\n" + main + "\n"))
                   .Failure.has_value());
}

// A byte that starts no character where the host's data stand before the points leaves the
// separators and the points as they are.
TEST(ReadPatientSummary, ALeadByteBeforeACommaLeavesThePointsTheirOwn) {
  // Field 13 ends in the lead byte 0x82. If it took the comma with it, 2635 would become part of
  // field 13 and the points would be read as the 0 after it. The amount, 7910, is the last of 18
  // fields.
  const std::string line = "010001234,2026/12/14,1,06,123456,1,1,0,0,0,0,0,0\x82,2635,0,0,0,7910";
  const ReadResult<PatientSummary> summary = ReadPatientSummary(Cp932View("n\nx\n" + line + "\n"));
  ASSERT_FALSE(summary.Failure.has_value()) << summary.Failure->Text;
  EXPECT_EQ(summary.Value.PointsText, "2635");
  EXPECT_EQ(summary.Value.BilledAmount, 7910);
}

// The summary is whole once its points and amount line is there and every line it has is ended:
// the host may stop after line 3 or go on to the public-expense line.
TEST(PatientSummaryIsWhole, OnlyWithItsSummaryLineAndEveryLineEnded) {
  const std::string main = SummaryLine("01 234", "2026/12/14", "1200", "0360");
  // Every line ends in CR LF here, so cutting two bytes off the end removes exactly the last line
  // end.
  const std::string withPublic =
      "name\r\nx\r\n" + main + "\r\ny\r\n" + SummaryLine("0", "d", "300", "900") + "\r\n";
  // Cutting two bytes from main leaves "03" of "0360", which still reads as a number, so only the
  // absent line feed gives the cut away. Cutting at ",h15" leaves 14 fields with a proper line
  // feed, so there the field count has to tell.
  const struct {
    const char* what;
    std::string bytes;
    bool isWhole;
  } cases[] = {
      {"up to the summary line", "name\nx\n" + main + "\n", true},
      {"with the public-expense line, CR LF", withPublic, true},
      {"empty", "", false},
      {"two lines", "name\nx\n", false},
      {"the summary line without its line feed", "name\nx\n" + main, false},
      {"the summary line cut inside its amount", "name\nx\n" + main.substr(0, main.size() - 2),
       false},
      {"the summary line cut before its amount",
       "name\nx\n" + main.substr(0, main.find(",h15")) + "\n", false},
      {"the public-expense line without its line end", withPublic.substr(0, withPublic.size() - 2),
       false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PatientSummaryIsWhole(c.bytes), c.isWhole) << c.what;
  }
}

}  // namespace
}  // namespace meisaisho
