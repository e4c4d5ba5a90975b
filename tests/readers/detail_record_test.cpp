#include "readers/detail_record.h"

#include <gtest/gtest.h>

#include "support/load_errors.h"
#include "support/shift_jis.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

using TextList = std::vector<std::string>;
using testing::BytesOf;

// Reads a record that must read to its end.
DetailRecord ReadWhole(std::string_view bytes) {
  // Callers often pass a temporary string that dies with their statement, so the returned record
  // must own its text rather than point into the bytes.
  ReadResult<DetailRecord> record = ReadDetailRecord(Cp932View(bytes));
  // Comparing texts instead of testing for a failure makes gtest print the message when a read
  // fails. The check does not stop the test, so the partly read Value is still returned.
  EXPECT_EQ(record.Failure ? record.Failure->Text : testing::kNoError, testing::kNoError);
  return std::move(record.Value);
}

// A record whose line 15 is the ratio, line 24 the flag, and whose lines from 25 on are given.
std::string Record(const std::vector<std::string>& fromLine25, const std::string& ratio = "7",
                   const std::string& flag = "*1") {
  std::string bytes;
  for (int n = 1; n <= 24; ++n) {
    // The other lines read "head1", "head2" and so on; the early-end test cuts the bytes at
    // "head20" and depends on these names.
    bytes += n == 15 ? ratio : n == 24 ? flag : "head" + std::to_string(n);
    bytes += "\r\n";
  }
  for (const std::string& line : fromLine25)
    bytes += line + "\r\n";
  return bytes;
}

// Numbering starts at 0, so Lines(301, "t") ends with "t300".
std::vector<std::string> Lines(int count, const std::string& stem) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i)
    lines.push_back(stem + std::to_string(i));
  return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

const std::vector<std::string> kWellFormedTail = {"$%", "name", " 10",
                                                  "&",  "a1",   "!123456789#a1:1"};

TEST(CopayRatioOf, TakesTheByteAfterTheParenthesisOrTenLessTheDigit) {
  // With a '(' the next character is taken as it stands, so "xy(12)" gives "1", and "abc(" gives
  // an empty text and no error. Without one, the first digit is taken from ten: "4" gives "6" and
  // "0" gives "10".
  const std::pair<const char*, const char*> cases[] = {
      {"(3)", "3"},
      {"xy(12)", "1"},
      {"abc(", ""},
      {"4", "6"},
      {"7\r", "3"},
      {"0", "10"},
      {"9x", "1"},
      // A full-width digit is the digit it shows, before or after '('.
      {"(\x82\x52)", "3"},
      {"\x82\x56", "3"},
      {"(\x82\x4F)", "0"},
  };
  for (const auto& [line, text] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(CopayRatioOf(Cp932View(line)), text) << line;
  }
}

TEST(CopayRatioOf, ALeadByteThatStartsNoCharacterIsRefused) {
  // 0x82 needs a second byte that ')' and '7' cannot be, and in the second case the line ends
  // first. The last literal is split because "\x827" would be read as one long hex escape.
  for (const char* line : {"(\x82)", "(\x82",
                           "\x82"
                           "7"}) {
    SCOPED_TRACE(line);
    const std::string error = testing::LoadErrorOf([&] { CopayRatioOf(Cp932View(line)); });
    EXPECT_NE(error.find("meistemp の 15 行目 (負担割合の行)"), std::string::npos) << error;
    EXPECT_EQ(error.find("\xEF\xBF\xBD"), std::string::npos) << error;  // no U+FFFD
  }
}

TEST(CopayRatioOf, ALineWithoutParenthesisOrDigitIsTheConversionError) {
  // The message quotes just the character that was tried, so "-1" is reported as '-'. The empty
  // line has no such character and quotes nothing.
  const std::pair<const char*, const char*> cases[] = {{"x", "'x' は数値ではありません"},
                                                       {"", "'' は数値ではありません"},
                                                       {"-1", "'-' は数値ではありません"}};
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(testing::LoadErrorOf([&] { CopayRatioOf(Cp932View(line)); }), message);
  }
}

TEST(ReadDetailRecord, ReadsTheRatioAndTheFlagOfLine24) {
  // The flag is matched as a prefix: "*2xyz" still suppresses the fees, while "2*" and a line too
  // short to hold both characters do not.
  const std::pair<const char*, bool> flags[] = {{"*2", true},  {"*2xyz", true}, {"*3", false},
                                                {"2*", false}, {"*", false},    {"", false}};
  for (const auto& [flag, suppressed] : flags) {
    SCOPED_TRACE(flag);
    const DetailRecord record = ReadWhole(Record(kWellFormedTail, "(3)", flag));
    EXPECT_EQ(record.BasicFeesSuppressed, suppressed) << flag;
    EXPECT_EQ(record.CopayRatio, "3");
  }
}

TEST(ReadDetailRecord, ReadsTheBlocksAndTheCodeLine) {
  const DetailRecord record = ReadWhole(Record(
      {"skipped", "$%AB&C$D%", "E&F%", "x\ry", " 120", "&i", "a1", "i2", "!0123456789#a1\r"}));
  // The marker line loses its '$', '%' and '&' characters, so "$%AB&C$D%" becomes "ABCD". The
  // lines after it keep theirs, as "E&F%" shows, but lose a carriage return inside them: "x\ry"
  // becomes "xy".
  EXPECT_EQ(BytesOf(record.ItemTextList), (TextList{"ABCD", "E&F%", "xy", " 120"}));
  EXPECT_EQ(BytesOf(record.ItemIndexList), (TextList{"i", "a1", "i2"}));
  // As read: the CR of the CR LF goes, the LF and a CR inside the line stay.
  EXPECT_EQ(BytesOf(record.CodeLine), "!0123456789#a1\r\n");
}

TEST(ReadDetailRecord, MarkerLinesShareEmptyBlocks) {
  // An empty block adds no entry here, not even an empty text. When the marker line itself carries
  // the code, the whole line is kept as the code line, marker included. The last two cases end
  // without a code line and still report no failure, so callers must check CodeLine before using
  // it.
  const struct {
    std::vector<std::string> tail;
    TextList texts;
    TextList index;
    std::optional<std::string> codeLine;
  } cases[] = {
      {{"%&a0", "a5", "!c"}, {}, {"a0", "a5"}, "!c\n"},
      {{"%&!code"}, {}, {}, "%&!code\n"},
      {{"$%&!code"}, {}, {}, "$%&!code\n"},
      {{"%t", "u", "&!x"},
       {"t", "u"},
       {},
       std::nullopt},  // no step accepts "&!" after a text block
      {{"$%&x"}, {}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail.front());
    const DetailRecord record = ReadWhole(Record(c.tail));
    EXPECT_EQ(BytesOf(record.ItemTextList), c.texts) << c.tail.front();
    EXPECT_EQ(BytesOf(record.ItemIndexList), c.index) << c.tail.front();
    EXPECT_EQ(BytesOf(record.CodeLine), c.codeLine) << c.tail.front();
  }
}

TEST(ReadDetailRecord, TheTextMarkerIsSoughtUpToLine124) {
  // 99 lines, then the marker on line 124.
  DetailRecord record = ReadWhole(Record(Join({Lines(99, "pre"), kWellFormedTail})));
  EXPECT_EQ(BytesOf(record.ItemTextList), (TextList{"", "name", " 10"}));
  ASSERT_TRUE(record.CodeLine.has_value());

  // Nor is a marker on line 125 or later; a record that goes on with its blocks there would be
  // read as one without items, so it is refused, naming where the marker stands.
  const ReadResult<DetailRecord> late =
      ReadDetailRecord(Cp932View(Record(Join({Lines(100, "pre"), kWellFormedTail}))));
  ASSERT_TRUE(late.Failure.has_value());
  EXPECT_EQ(late.Failure->Text,
            "meistemp の 25〜124 行目に項目テキストの始まりの行 ('%' のある行) がありません。"
            "125 行目にありますが、124 行目より後は探しません");
  EXPECT_FALSE(late.Value.CodeLine.has_value());
}

// Where the structure is broken so that a statement would lose its rows unseen, the read stops
// naming the line; blank lines after the code line are no such break.
TEST(ReadDetailRecord, ABrokenStructureEndsTheReadNamingTheLine) {
  const struct {
    const char* what;
    std::vector<std::string> tail;
    std::string message;
  } cases[] = {
      {"a '!' line inside the index block",
       {"%", "n", " 10", "&", "!a1", "a2", "!123456789#a1:1"},
       "meistemp の 29 行目がコード行 ('!' で始まる行) として読まれましたが、その後の 30 "
       "行目にまだ 'a2' があります。コード行は最後の行のはずです"},
      {"an item text line past 64 KiB",
       {"%", std::string(65537, 'n'), "&", "a1", "!123456789#a1:1"},
       "meistemp の 26 行目が 65537 バイトあり、長すぎます (65536 バイトまでです)"},
      {"an index line past 64 KiB",
       {"%", "n", "&", std::string(65537, 'a'), "!123456789#a1:1"},
       "meistemp の 28 行目が 65537 バイトあり、長すぎます (65536 バイトまでです)"},
      {"a line past 4 MiB, refused before it is copied",
       {"%", std::string((4u << 20) + 1, 'n'), "&", "a1", "!x"},
       "meistemp の 26 行目が 4194305 バイトあり、長すぎます (4194304 バイトまでです)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult<DetailRecord> record = ReadDetailRecord(Cp932View(Record(c.tail)));
    EXPECT_EQ(record.Failure ? record.Failure->Text : testing::kNoError, c.message) << c.what;
  }
  // Blank lines after the code line, and an item line of 64 KiB, are read as ever.
  const DetailRecord record =
      ReadWhole(Record({"%", std::string(65536, 'n'), "&", "a1", "!123456789#a1:1", "", "  "}));
  EXPECT_EQ(BytesOf(record.CodeLine), "!123456789#a1:1\n");
}

TEST(CodeLineDate, IsTheDateInTheCodeLinesHead) {
  // The eight digits after '!' are read as year, month and day, whatever marker stands before the
  // '!'. 2024 is a leap year and 2023 is not, so 29 February counts in the first alone; seven
  // digits are too few.
  const std::pair<const char*, std::optional<CivilDate>> cases[] = {
      {"!20261214 #r01", CivilDate{2026, 12, 14}},
      {"$%&!20240229 #r01", CivilDate{2024, 2, 29}},
      {"!000000000#r0:", std::nullopt},  // a head of zeros carries no date
      {"!20230229 #r01", std::nullopt},  // no such day
      {"!2026121", std::nullopt},
  };
  for (const auto& [line, date] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(CodeLineDate(Cp932View(line)), date);
  }
}

TEST(ReadDetailRecord, ABlockIsReadWholeHoweverLong) {
  // 301 text lines and 301 index lines: both blocks keep every line, and the code line after them
  // is found.
  const DetailRecord record =
      ReadWhole(Record(Join({{"%"}, Lines(301, "t"), {"&"}, Lines(301, "a"), {"!x"}})));
  // The rest of the marker line, here empty, is the first entry of its block, so 301 lines give
  // 302 entries. The index block counts the same way.
  ASSERT_EQ(record.ItemTextList.size(), 302u);
  EXPECT_EQ(BytesOf(record.ItemTextList).back(), "t300");
  ASSERT_EQ(record.ItemIndexList.size(), 302u);
  EXPECT_EQ(BytesOf(record.ItemIndexList).back(), "a300");
  EXPECT_EQ(BytesOf(record.CodeLine), "!x\n");
}

TEST(ReadDetailRecord, ACodeLinePastAMebibyteEndsTheRead) {
  // The '!' counts towards the limit: 1 + 1048575 is exactly 1 MiB and passes, and one more '#'
  // fails. The line feed kept in CodeLine is not counted. The code line thus has a far higher
  // limit than the 64 KiB of an index line.
  const std::string longest = "!" + std::string((1u << 20) - 1, '#');
  EXPECT_EQ(BytesOf(ReadWhole(Record({"%", "n", "&", longest})).CodeLine), longest + "\n");
  const ReadResult<DetailRecord> record =
      ReadDetailRecord(Cp932View(Record({"%", "n", "&", longest + "#"})));
  ASSERT_TRUE(record.Failure.has_value());
  EXPECT_EQ(
      record.Failure->Text,
      "meistemp の 28 行目 (コード行) が 1048577 バイトあり、長すぎます (1048576 バイトまでです)");
  EXPECT_FALSE(record.Value.CodeLine.has_value());
}

TEST(ReadDetailRecord, ALongCodeLineIsReadWhole) {
  std::string codeLine = "!123456789";
  for (int i = 0; i < 500; ++i)
    codeLine += "#a" + std::to_string(i);
  const DetailRecord record = ReadWhole(Record({"%", std::string(800, 'n'), "&", codeLine}));
  // Entry 0 is the empty rest of the "%" line, so the long text is entry 1.
  EXPECT_EQ(BytesOf(record.ItemTextList)[1], std::string(800, 'n'));
  EXPECT_EQ(BytesOf(record.CodeLine), codeLine + "\n");
}

TEST(ReadDetailRecord, ARecordThatEndsEarlyIsAnErrorThatKeepsWhatWasShown) {
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
    bool ratioShown;
  } cases[] = {
      {"empty", "", "meistemp は 0 行で終わっています。15 行目 (負担割合の行) がありません", false},
      {"before line 15", "1\n2\n3\n",
       "meistemp は 3 行で終わっています。15 行目 (負担割合の行) がありません", false},
      {"before line 24", Record({}).substr(0, Record({}).find("head20")),
       "meistemp は 19 行で終わっています。24 行目 (基本料の指定の行) がありません", true},
      {"before the marker", Record(Lines(10, "pre")),
       "meistemp は 34 行で終わっています。項目テキストの始まりの行 ('%' のある行) がありません",
       true},
      {"inside the text block", Record({"%", "a", "b"}),
       "meistemp は 27 行で終わっています。項目テキストのブロックを閉じる行 ('&' で始まる行) "
       "がありません",
       true},
      {"inside the index block", Record({"%", "a", "&", "a1"}),
       "meistemp は 28 行で終わっています。項目索引のブロックを閉じる行 ('!' で始まる行) "
       "がありません",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult<DetailRecord> record = ReadDetailRecord(Cp932View(c.bytes));
    EXPECT_EQ(record.Failure ? record.Failure->Text : testing::kNoError, c.message) << c.what;
    // Value is filled as the read goes on and is not cleared by a failure, so a caller can still
    // show the ratio of a record that was cut short.
    EXPECT_EQ(record.Value.CopayRatio.has_value(), c.ratioShown) << c.what;
  }
}

TEST(ReadDetailRecord, ARatioThatIsNoNumberEndsTheReadBeforeAnyBlock) {
  // The message is the one CopayRatioOf raises for the same "x", but here it comes back as a
  // Failure with Conversion set instead of escaping the reader.
  const ReadResult<DetailRecord> record = ReadDetailRecord(Cp932View(Record(kWellFormedTail, "x")));
  ASSERT_TRUE(record.Failure.has_value());
  EXPECT_EQ(record.Failure->Text, "'x' は数値ではありません");
  EXPECT_TRUE(record.Failure->Conversion);
  EXPECT_FALSE(record.Value.CopayRatio.has_value());
  EXPECT_TRUE(record.Value.ItemTextList.empty());
}

// The host writes the code line last: the record is whole only when it ends with that line and its
// line feed, however the lines end and whichever marker line carries the code.
TEST(DetailRecordIsWhole, OnlyWhenItsLastLineIsItsCodeLineWithItsLineFeed) {
  const std::string whole = Record(kWellFormedTail);
  std::string lineFeedsOnly = whole;
  // The tail holds no carriage return of its own, so this changes nothing but the line ends.
  std::erase(lineFeedsOnly, '\r');
  const struct {
    const char* what;
    std::string bytes;
    bool isWhole;
  } cases[] = {
      {"CR LF line ends", whole, true},
      {"line feeds only", lineFeedsOnly, true},
      {"code on the shared marker line", Record({"$%&!123#a1:1"}), true},
      {"empty", "", false},
      {"the code line without its line feed", whole.substr(0, whole.size() - 1), false},
      {"the code line without its line end", whole.substr(0, whole.size() - 2), false},
      {"the code line cut inside", whole.substr(0, whole.size() - 6), false},
      {"ended at the line before the code line", Record({"$%", "name", " 10", "&", "a1"}), false},
      {"a line after the code line", whole + "more\r\n", false},
      {"an unended line after the code line", whole + "m", false},
      {"no code line", Record({"$%&x"}), false},
  };
  // The cuts count back from the final CR LF: one byte leaves the carriage return, two leave a
  // bare code line, and six end it at "!123456789#". A read without failure does not prove a
  // record whole: "$%&x" passes ReadDetailRecord but is refused here.
  for (const auto& c : cases) {
    EXPECT_EQ(DetailRecordIsWhole(c.bytes), c.isWhole) << c.what;
  }
}

}  // namespace
}  // namespace meisaisho
