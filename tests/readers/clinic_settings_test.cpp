/*
 * Pins how the six-line clinic settings file is read and written, and how a printer position text
 * becomes a number. Case texts pass through ShiftJis into ReadClinicSettings, and Values flattens
 * the result so that gtest can compare it. The writer is tested by its exact bytes and by reading
 * them back, so both sides must keep the same line order: values are found by position, not by
 * key.
 */
#include "readers/clinic_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/shift_jis.h"

namespace meisaisho {
namespace {

// The list follows the line order of the file, and the expected lists below rely on it.
std::vector<std::string> Values(const ClinicSettings& s) {
  return {s.Prindex, s.Prname, s.Clinic, s.Adr, s.Tel, s.Fax};
}

TEST(ReadClinicSettings, ReadsTheSixLinesByPosition) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> values;
  };
  const std::string longAddress(300, 'a');
  // In the lone carriage return row the value stops at "1" and "junk" is dropped, yet the line
  // feed after it still starts line two, so "x" lands in Prname.
  const Case cases[] = {
      {"a written file",
       "prindex=2\r\nprname=PrinterB\r\nclinic=山田医院\r\nadr=東京都\r\ntel=03-1\r\nfax=03-2\r\n",
       {"2", "PrinterB", "山田医院", "東京都", "03-1", "03-2"}},
      {"keys are not looked at", "pi=1\nX=P\nc=C\na=A\nt=T\nf=F\n", {"1", "P", "C", "A", "T", "F"}},
      {"a value keeps everything after the first '='",
       "p=0\nn=\nc=\na=\nt=\nfax=a=b\n",
       {"0", "", "", "", "", "a=b"}},
      {"a long value is read whole, never cut",
       "p=0\nn=\nc=\nadr=" + longAddress + "\nt=\nf=\n",
       {"0", "", "", longAddress, "", ""}},
      {"a lone carriage return ends a value", "p=1\rjunk\nn=x\n", {"1", "x", "", "", "", ""}},
      {"a short file leaves the missing lines empty",
       "prindex=3\nprname=Q",
       {"3", "Q", "", "", "", ""}},
      {"a line without '=' gives an empty value",
       "prindex=1\nnoequals\nc=C\na=\nt=\nf=\n",
       {"1", "", "C", "", "", ""}},
      {"lines after the sixth are passed over",
       "1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n7=7\n",
       {"1", "2", "3", "4", "5", "6"}},
      {"an empty file", "", {"", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Values(ReadClinicSettings(testing::ShiftJis(c.file))), c.values) << c.what;
  }
}

TEST(FormatClinicSettings, WritesSixCrLfLinesThatReadBackTheSame) {
  ClinicSettings settings{"1", "PrinterB, LPT1:", "山田医院", std::string(200, 'x'), "03-1", "a=b"};
  const std::string text(FormatClinicSettings(settings).Bytes());
  EXPECT_EQ(text,
            testing::ShiftJis("prindex=1\r\nprname=PrinterB, LPT1:\r\nclinic=山田医院\r\nadr=" +
                              std::string(200, 'x') + "\r\ntel=03-1\r\nfax=a=b\r\n"));
  EXPECT_EQ(Values(ReadClinicSettings(text)), Values(settings));
}

TEST(FormatClinicSettings, LineBreaksInAValueBecomeBlanksSoNoLineShifts) {
  // A CR LF pair gives two blanks, one per character. A break left in place would push the later
  // values down a line.
  const ClinicSettings settings{"0", "P", "山田\r\n医院", "東京都\n港区", "03\r1", "F"};
  const ClinicSettings back = ReadClinicSettings(FormatClinicSettings(settings).Bytes());
  EXPECT_EQ(Values(back),
            (std::vector<std::string>{"0", "P", "山田  医院", "東京都 港区", "03 1", "F"}));
}

TEST(FormatClinicSettings, ACharacterWithoutAShiftJisFormIsWrittenAsAQuestionMark) {
  // The window refuses to save such a clinic text; should one get here, the file stays Shift-JIS.
  const ClinicSettings settings{"0", "P", "𠮷野家", "東京都", "03", "F"};
  // The first character needs two UTF-16 units but must give one '?', not two.
  EXPECT_EQ(Values(ReadClinicSettings(FormatClinicSettings(settings).Bytes())),
            (std::vector<std::string>{"0", "P", "?野家", "東京都", "03", "F"}));
}

TEST(PrinterPositionOf, ReadsLikeTheCLibrary) {
  // Blanks and one sign may lead, and digits count up to the first other character. "- 1" gives 0
  // because the sign must touch its digit.
  const std::pair<std::string, int64_t> cases[] = {
      {"2", 2}, {"  7", 7}, {"\t+3", 3}, {"-1", -1}, {"12abc", 12},
      {"", 0},  {"abc", 0}, {"- 1", 0},  {"0", 0},   {"007", 7},
  };
  for (const auto& [text, position] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(PrinterPositionOf(text), position) << text;
  }
  // Far beyond 32 bits stays far beyond: no wrap-around into a valid position.
  EXPECT_GT(PrinterPositionOf("99999999999999999999999"), int64_t{INT32_MAX});
  EXPECT_LT(PrinterPositionOf("-99999999999999999999999"), int64_t{INT32_MIN});
}

}  // namespace
}  // namespace meisaisho
