#include "readers/detail_record.h"

#include <algorithm>

#include "text/cp932.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"
#include "text/text_lines.h"

namespace meisaisho {
namespace {

constexpr int kRatioLine = 15;
constexpr int kFlagLine = 24;
constexpr int kFirstSearchLine = kFlagLine + 1;
constexpr int kMarkerSearchLines = 100;  // the text marker stands on one of lines 25 to 124
// The longest code line taken: a visit's codes take a few hundred bytes, and the scan and the
// statement grow with it. A longer line is no code line a host writes.
constexpr std::size_t kLongestCodeLine = 1u << 20;
// The longest of the record's other lines: an item's text line holds at most a few hundred bytes.
constexpr std::size_t kLongestOtherLine = 64u << 10;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsCodeLine(std::string_view line) {
  return StartsWith(line, "!") || StartsWith(line, "%&!") || StartsWith(line, "$%&!");
}

bool IsTextMarker(std::string_view line) {
  return ByteAt(line, 0) == '%' || ByteAt(line, 1) == '%';
}

// Blanks and line ends only: what a host may leave after its last line.
bool IsBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The record's lines; the end of the file before an expected line ends the load with a message
// that says where the file ended and what was missing.
class RecordLines {
 public:
  explicit RecordLines(std::string_view bytes) : lines_(bytes, "meistemp") {}

  std::string Read(std::string_view missing) {
    std::optional<std::string> line = lines_.Next();
    if (!line) {
      throw LoadError("meistemp は " + std::to_string(lines_.LinesRead()) +
                      " 行で終わっています。" + std::string(missing) + "がありません");
    }
    // The code line has a bound of its own, said where it is found.
    if (LineText(*line).size() > kLongestOtherLine && !IsCodeLine(*line)) {
      throw LoadError(
          LineTooLongMessage("meistemp", LinesRead(), LineText(*line).size(), kLongestOtherLine));
    }
    return std::move(*line);
  }

  // The next line, or nothing at the end of the file.
  std::optional<std::string> Next() { return lines_.Next(); }

  int LinesRead() const { return lines_.LinesRead(); }

 private:
  TextLines lines_;
};

// Appends one block to the list: the marker line without its marks and line ends, then every
// line without its line end, up to the line that begins with the terminator, which it returns.
// A block is read whole however long it is: one cut at a fixed count would leave the next block
// unfound and the statement without its rows. The file's end before the terminator is an error.
std::string ReadBlock(RecordLines& lines, Cp932Lines& list, const std::string& markerLine,
                      char terminator, std::string_view missing) {
  list.emplace_back(WithoutBytes(markerLine, "&$%\r\n"));
  for (;;) {
    std::string current = lines.Read(missing);
    if (ByteAt(current, 0) == terminator) return current;
    list.emplace_back(WithoutLineEnds(current));
  }
}

}  // namespace

std::string CopayRatioOf(Cp932View line) {
  const Cp932Bytes text(WithoutLineEnds(line.Bytes()));
  const std::size_t paren = text.Bytes().find('(');
  // The ratio is read by whole characters: a full-width digit is the digit it shows, and a lead
  // byte that starts no character is refused rather than shown as half of one.
  const std::string_view after =
      paren == std::string::npos ? text.Bytes() : text.Bytes().substr(paren + 1);
  const std::string_view character = FirstCharacter(after);
  if (!character.empty() && IsLeadByte(static_cast<unsigned char>(character[0])) &&
      character.size() < 2) {
    throw LoadError("meistemp の 15 行目 (負担割合の行) の" +
                    std::string(paren == std::string::npos ? "始め" : "'(' の後") +
                    "に文字として読めないバイトがあります");
  }
  const DigitAt digit = LeadingDigit(character);
  if (paren != std::string::npos)
    return digit.Width > 0 ? std::to_string(digit.Value) : ToUtf8(Cp932View(character));
  if (digit.Width == 0) (void)ParseInt32(Cp932View(character));  // the conversion error
  return std::to_string(10 - digit.Value);
}

namespace {

// The search for the text marker has passed line 124. A record whose item blocks start further
// down would be read as one without items, and its statement issued empty: it is refused.
void RefuseMarkerOutOfReach(RecordLines& lines) {
  const int lastSearched = lines.LinesRead();
  while (std::optional<std::string> line = lines.Next()) {
    if (!IsTextMarker(*line) && !IsCodeLine(*line)) continue;
    throw LoadError("meistemp の " + std::to_string(kFirstSearchLine) + "〜" +
                    std::to_string(lastSearched) +
                    " 行目に項目テキストの始まりの行 ('%' のある行) がありません。" +
                    std::to_string(lines.LinesRead()) + " 行目に" +
                    (IsTextMarker(*line) ? "ありますが" : "コード行がありますが") + "、" +
                    std::to_string(lastSearched) + " 行目より後は探しません");
  }
}

// The host writes the code line last. Lines after it mean that a line inside the item blocks was
// taken for the code line ('!' at its start), and the items after it would go unread.
void RefuseLinesAfterCodeLine(RecordLines& lines) {
  const int codeLine = lines.LinesRead();
  while (std::optional<std::string> line = lines.Next()) {
    if (IsBlank(*line)) continue;
    throw LoadError("meistemp の " + std::to_string(codeLine) +
                    " 行目がコード行 ('!' で始まる行) として読まれましたが、その後の " +
                    std::to_string(lines.LinesRead()) + " 行目にまだ '" +
                    ToUtf8(Cp932View(
                        WithoutLineEnds(line->substr(0, CharacterBoundaryAtOrBefore(*line, 40))))) +
                    "' があります。コード行は最後の行のはずです");
  }
}

void ReadRecord(Cp932View fileBytes, DetailRecord& record) {
  RecordLines lines(fileBytes.Bytes());

  std::string line;
  for (int n = 1; n <= kRatioLine; ++n)
    line = lines.Read("15 行目 (負担割合の行) ");
  record.CopayRatio = CopayRatioOf(Cp932View(line));

  for (int n = kRatioLine + 1; n <= kFlagLine; ++n)
    line = lines.Read("24 行目 (基本料の指定の行) ");
  record.BasicFeesSuppressed = StartsWith(line, "*2");

  for (int n = 0; n < kMarkerSearchLines; ++n) {
    line = lines.Read("項目テキストの始まりの行 ('%' のある行) ");
    if (IsTextMarker(line)) break;
  }
  if (!IsTextMarker(line) && !IsCodeLine(line)) RefuseMarkerOutOfReach(lines);

  if ((ByteAt(line, 0) == '%' && ByteAt(line, 1) != '&') ||
      (ByteAt(line, 1) == '%' && ByteAt(line, 2) != '&')) {
    record.ItemTextLine = lines.LinesRead();
    line = ReadBlock(lines, record.ItemTextList, line, '&',
                     "項目テキストのブロックを閉じる行 ('&' で始まる行) ");
  }
  if ((ByteAt(line, 0) == '&' && ByteAt(line, 1) != '!') ||
      (ByteAt(line, 1) == '&' && ByteAt(line, 2) != '!')) {
    record.ItemIndexLine = lines.LinesRead();
    line = ReadBlock(lines, record.ItemIndexList, line, '!',
                     "項目索引のブロックを閉じる行 ('!' で始まる行) ");
  }
  if (IsCodeLine(line)) {
    if (LineText(line).size() > kLongestCodeLine) {
      throw LoadError("meistemp の " + std::to_string(lines.LinesRead()) + " 行目 (コード行) が " +
                      std::to_string(LineText(line).size()) + " バイトあり、長すぎます (" +
                      std::to_string(kLongestCodeLine) + " バイトまでです)");
    }
    record.CodeLine = Cp932Bytes(std::move(line));
    record.CodeLineNumber = lines.LinesRead();
    RefuseLinesAfterCodeLine(lines);
  }
}

}  // namespace

std::optional<CivilDate> CodeLineDate(Cp932View codeLine) {
  const std::string_view bytes = codeLine.Bytes();
  const std::size_t mark = bytes.find('!');
  if (mark == std::string_view::npos || mark > 3) return std::nullopt;
  return ReadCivilDate(bytes.substr(mark + 1, 8));
}

ReadResult<DetailRecord> ReadDetailRecord(Cp932View fileBytes) {
  return ReadUntilFailure<DetailRecord>(
      [&](DetailRecord& record) { ReadRecord(fileBytes, record); });
}

bool DetailRecordIsWhole(std::string_view fileBytes) {
  const ReadResult<DetailRecord> read = ReadDetailRecord(Cp932View(fileBytes));
  const std::optional<Cp932Bytes>& codeLine = read.Value.CodeLine;
  if (!codeLine || codeLine->Bytes().back() != '\n' || fileBytes.back() != '\n') return false;
  // Every line ends in a line feed, so the code line is the last when no line feed follows its own.
  return std::count(fileBytes.begin(), fileBytes.end(), '\n') == read.Value.CodeLineNumber;
}

}  // namespace meisaisho
