#include "decoder/item_lines.h"

#include <cstdlib>

#include "text/cp932.h"
#include "text/load_error.h"
#include "text/numbers.h"
#include "text/sjis_text.h"

namespace meisaisho {
namespace {

constexpr std::size_t kGuidanceNameBytes = 30;

// The byte that ends an entry's number.
std::size_t SeparatorOf(std::string_view entry) {
  switch (entry[0]) {
    case 'x': {
      const std::size_t colon = entry.find(':');
      return colon != std::string_view::npos ? colon : entry.find(';');
    }
    case 'p':
    case 's':
    case 'c': return entry.find('*');
    default: {
      const std::size_t semicolon = entry.find(';');
      return semicolon != std::string_view::npos ? semicolon : entry.find(':');
    }
  }
}

const char* SeparatorName(char letter) {
  switch (letter) {
    case 'x': return "':' か ';'";
    case 'p':
    case 's':
    case 'c': return "'*'";
    default: return "';' か ':'";
  }
}

bool IsCommentLine(std::string_view line) {
  return line[0] == '*';
}
bool IsNoteLine(std::string_view line) {
  return line[0] == ' ' && ByteAt(line, 1) == '(';
}

// A test name line has a word break where two non-blanks are followed by a blank and a non-blank.
bool HasWordBreak(std::string_view line) {
  for (std::size_t j = 0; j + 3 < line.size(); ++j) {
    if (line[j] != ' ' && line[j + 1] != ' ' && line[j + 2] == ' ' && line[j + 3] != ' ') {
      return true;
    }
  }
  return false;
}

// What one item's walk keeps between its lines.
struct ItemWalk {
  int CountValue = 0;
  std::size_t FilmCut = 0;  // 0: not set
  Cp932Bytes FilmText;
};

// An imaging name line of three or more blank-separated fields names a film: the fields from the
// third on are the film, and a line of exactly four fields shows only its first two.
void ApplyFilmRule(std::string& line, ItemWalk& walk) {
  int fieldStarts = 0;
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    if (line[k] != ' ' || line[k + 1] == ' ') continue;
    if (++fieldStarts == 2) {
      walk.FilmText = Cp932Bytes(line.substr(k + 1));
      walk.FilmCut = k;
    }
  }
  if (fieldStarts == 3) line.resize(walk.FilmCut);
}

// The unit rule: a line that ends in a unit code shows the unit's name in its place; otherwise a
// line with a blank after its first byte is cut before that blank. Only a byte that is a character
// of its own is taken for a unit code.
void ApplyUnitRule(std::string& line, const UnitTable& units) {
  const int unit = EndsWithSingleByteCharacter(line) ? FindUnitIndex(units, line.back()) : -1;
  if (unit >= 0) {
    line.pop_back();
    line += units.Names[static_cast<std::size_t>(unit)].Bytes();
    return;
  }
  const std::size_t blank = line.find(' ');
  if (blank != std::string::npos && blank >= 1) line.resize(blank);
}

// A guidance item shows the fixed name of the clinic's chronic disease management fee, or its
// name cut to 30 bytes.
std::string GuidanceName(const std::string& line) {
  static const Cp932Bytes kChronicDiseaseMark = ToCp932Lossy("(特)  ");
  static const Cp932Bytes kChronicDiseaseFee = ToCp932Lossy("特定疾患療養管理料（診療所）");
  if (FindOnCharacterBoundary(line, kChronicDiseaseMark.Bytes()) != std::string::npos) {
    return std::string(kChronicDiseaseFee.Bytes());
  }
  return line.substr(0, CharacterBoundaryAtOrBefore(line, kGuidanceNameBytes));
}

// A name line after the rules of the item's letter: guidance names ('a'); a test's count, and a
// test name with a word break shown whole ('i'); films ('x'); then, but for a film, a note in
// brackets or a test's word break, the unit rule.
std::string ShapeNameLine(char letter, std::string line, int count, const UnitTable& units,
                          ItemWalk& walk) {
  switch (letter) {
    case 'a': return GuidanceName(line);
    case 'i':
      walk.CountValue = count;
      if (HasWordBreak(line)) return line;
      break;
    case 'x': ApplyFilmRule(line, walk); break;
    default: break;
  }
  if (walk.FilmCut == 0 && line.find(" (") == std::string::npos) ApplyUnitRule(line, units);
  return line;
}

constexpr ItemLineRules kItemRules = {
    "項目の行が空です",
    "項目の名前の行がなく、金額の行から始まっています",
    true,
    "金額の行に金額がありません",
};

// Writes a name line: up to 48 bytes on one row; a longer line is split at its last blank among
// bytes 2 to 47, dropping the blank, or, without such a blank, at the last character boundary at
// or before byte 48. The second part is not split again.
void WriteNameLine(Cp932View line, StatementWriter& writer) {
  const std::string_view bytes = line.Bytes();
  if (bytes.size() <= kNameRowBytes) {
    writer.AddNameRow(line);
    return;
  }
  for (std::size_t k = kNameRowBytes - 2; k >= 1; --k) {
    if (bytes[k] == ' ') {
      writer.AddNameRow(line.Substr(0, k));
      writer.AddNameRow(line.Substr(k + 1));
      return;
    }
  }
  const std::size_t cut = CharacterBoundaryAtOrBefore(bytes, kNameRowBytes);
  writer.AddNameRow(line.Substr(0, cut));
  writer.AddNameRow(line.Substr(cut));
}

const ItemIndexTable& IndexTableOf(const ItemSource& source) {
  if (!source.Index) {
    auto table = std::make_shared<ItemIndexTable>();
    const Cp932Lines& index = source.Record.ItemIndexList;
    for (std::size_t i = 0; i < index.size(); ++i) {
      if (index[i].Empty()) {
        if (table->FirstEmpty == std::string::npos) table->FirstEmpty = i;
        continue;
      }
      table->ByLetter[static_cast<unsigned char>(index[i].Bytes()[0])].push_back(i);
    }
    source.Index = std::move(table);
  }
  return *source.Index;
}

}  // namespace

std::string ItemTextError(const ItemSource& source, std::size_t position, std::string_view what) {
  return "meistemp の " + std::to_string(source.Record.ItemTextLine + static_cast<int>(position)) +
         " 行目 (項目テキスト): " + std::string(what);
}

std::string CodeEntryError(const ItemSource& source, Cp932View entry, std::string_view what) {
  return "meistemp の " + std::to_string(source.Record.CodeLineNumber) +
         " 行目 (コード行) の項目 '" + ToUtf8(entry) + "': " + std::string(what);
}

int FindItemStart(const ItemSource& source, Cp932View entry) {
  if (entry.Size() < 2) throw LoadError(CodeEntryError(source, entry, "番号がありません"));
  std::string_view named = entry.Bytes();
  if (named[0] == named[1]) named.remove_prefix(1);
  const char letter = named[0];
  const std::size_t separator = SeparatorOf(named);
  if (separator == std::string_view::npos) {
    throw LoadError(CodeEntryError(
        source, entry, std::string("番号の後に区切り ") + SeparatorName(letter) + " がありません"));
  }
  // A separator that is the letter itself leaves the number text empty.
  const std::string_view numberText = separator >= 1 ? named.substr(1, separator - 1) : "";
  const int64_t number = std::llabs(int64_t{ParseInt32(Cp932View(numberText))});

  // The N-th index line of the letter; an empty line met on the way there, or anywhere when there
  // is none, is an error.
  const Cp932Lines& index = source.Record.ItemIndexList;
  const ItemIndexTable& table = IndexTableOf(source);
  const std::vector<std::size_t>& lines = table.ByLetter[static_cast<unsigned char>(letter)];
  const std::size_t found = number >= 1 && static_cast<uint64_t>(number) <= lines.size()
                                ? lines[static_cast<std::size_t>(number - 1)]
                                : index.size();
  if (table.FirstEmpty < found) {
    throw LoadError(
        "meistemp の " +
        std::to_string(source.Record.ItemIndexLine + static_cast<int>(table.FirstEmpty)) +
        " 行目 (項目索引): 空の行です");
  }
  if (found == index.size()) return -1;
  return ParseInt32(index[found].Substr(1));
}

int ItemStartOf(const ItemSource& source, Cp932View entry) {
  const int start = FindItemStart(source, entry);
  if (start == -1) {
    throw LoadError(CodeEntryError(source, entry, "項目索引にこの項目がありません"));
  }
  const int size = static_cast<int>(source.Record.ItemTextList.size());
  if (start < 0 || start >= size) {
    throw LoadError(CodeEntryError(source, entry,
                                   "項目テキストの位置 " + std::to_string(start) +
                                       " は項目テキスト (" + std::to_string(size) +
                                       " 行) の外です"));
  }
  return start;
}

int FindUnitIndex(const UnitTable& units, char code) {
  for (int k = 0; k < units.Count; ++k) {
    if (units.Codes[static_cast<std::size_t>(k)] == code) return k;
  }
  return -1;
}

ItemLinesEnd WalkItemLines(const ItemSource& source, std::size_t start, const ItemLineRules& rules,
                           const std::function<Cp932Bytes(Cp932View line)>& writeName) {
  const Cp932Lines& texts = source.Record.ItemTextList;
  ItemLinesEnd end{start, false, {}};
  bool wroteName = false;
  for (; end.Position < texts.size(); ++end.Position) {
    const Cp932Bytes& text = texts[end.Position];
    const std::string_view line = text.Bytes();
    if (line.empty()) throw LoadError(ItemTextError(source, end.Position, rules.EmptyLine));
    if (IsCommentLine(line) || (rules.NotesArePassedOver && IsNoteLine(line))) {
      end.LastLine = text;
      continue;
    }
    if (line[0] == ' ') {
      if (rules.EmptyAmount != nullptr && line.size() == 1)
        throw LoadError(ItemTextError(source, end.Position, rules.EmptyAmount));
      if (!wroteName) throw LoadError(ItemTextError(source, end.Position, rules.NoNameLine));
      end.LastLine = text;
      end.AtAmount = true;
      return end;
    }
    end.LastLine = writeName(text);
    wroteName = true;
  }
  return end;
}

void RenderItemLines(const ItemSource& source, int start, StatementWriter& writer, char letter,
                     int count) {
  const Cp932Lines& texts = source.Record.ItemTextList;
  if (start < 0 || static_cast<std::size_t>(start) >= texts.size()) {
    throw LoadError(ItemTextError(source, static_cast<std::size_t>(start < 0 ? 0 : start),
                                  "項目の位置が項目テキストの外です"));
  }

  ItemWalk walk;
  const ItemLinesEnd end =
      WalkItemLines(source, static_cast<std::size_t>(start), kItemRules, [&](Cp932View line) {
        Cp932Bytes shaped(
            ShapeNameLine(letter, std::string(line.Bytes()), count, source.Units, walk));
        WriteNameLine(shaped, writer);
        return shaped;
      });

  Cp932View amountText;
  if (end.AtAmount) {
    amountText = end.LastLine.Substr(1);
    if (walk.FilmCut != 0) {
      if (end.Position + 1 >= texts.size()) {
        throw LoadError(
            ItemTextError(source, end.Position, "画像の金額の行の後に点数の行がありません"));
      }
      writer.SetCell(kPointsColumn, writer.LastRow(), texts[end.Position + 1]);
    } else {
      // A one-byte unit code behind the points is dropped; the second byte of a double-byte
      // character ("２２５") is none, and the character stays whole.
      Cp932View points = amountText;
      const std::string_view bytes = points.Bytes();
      const std::size_t last = bytes.size() - 1;
      if (!IsDigit(bytes.back()) && CharacterBoundaryAtOrBefore(bytes, last) == last)
        points = points.Substr(0, last);
      writer.SetCell(kPointsColumn, writer.LastRow(), points);
    }
    writer.SetCell(kCountColumn, writer.LastRow(),
                   walk.CountValue != 0 ? std::to_string(walk.CountValue) : "1");
  }
  if (walk.FilmCut != 0) {
    // The film's name goes on after the word, in the host's bytes, and is converted with it.
    static const Cp932Bytes kFilm = ToCp932Lossy("フィルム");
    writer.AddFeeRow(kFilm + walk.FilmText, end.AtAmount ? amountText : end.LastLine);
  }
}

}  // namespace meisaisho
