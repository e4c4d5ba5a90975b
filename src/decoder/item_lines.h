#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "decoder/statement_writer.h"
#include "readers/detail_record.h"
#include "readers/host_config.h"

namespace meisaisho {

// Where the index lines of each letter stand in ItemIndexList, in order, and the first empty line.
struct ItemIndexTable {
  std::array<std::vector<std::size_t>, 256> ByLetter;
  std::size_t FirstEmpty = std::string::npos;
};

// What rendering an item reads: the record's two item blocks and the host's unit table. The table
// of the index is made on the first lookup, so that a statement of many items is found in time
// that grows with its size, not its square; the record must not change while the source is used.
struct ItemSource {
  const DetailRecord& Record;
  const UnitTable& Units;
  mutable std::shared_ptr<const ItemIndexTable> Index = {};
};

// Item names are written at most this many bytes to a row; a longer name takes two rows.
inline constexpr std::size_t kNameRowBytes = 48;

// The position in ItemTextList of the first text line of the item a section entry names: its
// letter and number N pick the N-th ItemIndexList line of that letter, whose number is the
// position. -1 when the list holds fewer such lines. A doubled letter counts once and the
// number's sign is ignored. An entry without a number raises LoadError.
int FindItemStart(const ItemSource& source, Cp932View entry);

// FindItemStart, with an item that is not found or lies beyond the item texts as an error.
int ItemStartOf(const ItemSource& source, Cp932View entry);

// The first position in the unit table whose code is the byte, or -1.
int FindUnitIndex(const UnitTable& units, char code);

// Writes the item whose text lines start at the position from the current row on: its name lines
// after the rules of the section's letter ('a' guidance, 'i' tests, 'x' imaging; any other letter
// the common rules), then its points and count on its last row. `count` is the test count, read
// with letter 'i' only (0 for none).
void RenderItemLines(const ItemSource& source, int start, StatementWriter& writer, char letter,
                     int count);

// How one kind of entry reads its text lines.
struct ItemLineRules {
  const char* EmptyLine;    // the error for an empty line
  const char* NoNameLine;   // the error for an amount line before any name line
  bool NotesArePassedOver;  // " (" lines are notes; without this any line from ' ' is the amount
  const char* EmptyAmount;  // the error for an amount line of one blank, or nullptr to allow it
};

// Where an item's lines ended.
struct ItemLinesEnd {
  std::size_t Position;  // the amount line, or the end of the item text
  bool AtAmount;
  Cp932Bytes LastLine;  // the last line passed over or written
};

// Walks one item's text lines from the start: '*' lines (and notes, by the rules) are passed
// over, the walk stops at the amount line, and every other line goes to writeName, which returns
// the line as written. An amount line before any name line raises the rules' error: the points
// and count would land on the row above, another item's.
ItemLinesEnd WalkItemLines(const ItemSource& source, std::size_t start, const ItemLineRules& rules,
                           const std::function<Cp932Bytes(Cp932View line)>& writeName);

// The message of an error about the item text line at the position.
std::string ItemTextError(const ItemSource& source, std::size_t position, std::string_view what);

// The message of an error about an entry of the code line.
std::string CodeEntryError(const ItemSource& source, Cp932View entry, std::string_view what);

}  // namespace meisaisho
