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
constexpr int kMarkerSearchLines = 100;  // the text marker stands on one of lines 25 to 124
// The longest code line taken: a visit's codes take a few hundred bytes, and the scan and the
// statement grow with it. A longer line is no code line a host writes.
constexpr std::size_t kLongestCodeLine = 1u << 20;

// The record's lines; the end of the file before an expected line ends the load with a message
// that says where the file ended and what was missing.
class RecordLines {
 public:
  explicit RecordLines(std::string_view bytes) : lines_(bytes) {}

  std::string Read(std::string_view missing) {
    std::optional<std::string> line = lines_.Next();
    if (!line) {
      throw LoadError("meistemp は " + std::to_string(lines_.LinesRead()) +
                      " 行で終わっています。" + std::string(missing) + "がありません");
    }
    return std::move(*line);
  }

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

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string CopayRatioOf(Cp932View line) {
  const Cp932Bytes text(WithoutLineEnds(line.Bytes()));
  const std::size_t paren = text.Bytes().find('(');
  if (paren != std::string::npos) return ToUtf8(text.Substr(paren + 1, 1));
  const int32_t digit = ParseInt32(text.Substr(0, 1));
  return std::to_string(10 - digit);
}

namespace {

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
    if (ByteAt(line, 0) == '%' || ByteAt(line, 1) == '%') break;
  }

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
  if (StartsWith(line, "!") || StartsWith(line, "%&!") || StartsWith(line, "$%&!")) {
    if (LineText(line).size() > kLongestCodeLine) {
      throw LoadError("meistemp の " + std::to_string(lines.LinesRead()) + " 行目 (コード行) が " +
                      std::to_string(LineText(line).size()) + " バイトあり、長すぎます (" +
                      std::to_string(kLongestCodeLine) + " バイトまでです)");
    }
    record.CodeLine = Cp932Bytes(std::move(line));
    record.CodeLineNumber = lines.LinesRead();
  }
}

}  // namespace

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
