#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/civil_date.h"
#include "text/cp932_text.h"
#include "text/load_error.h"

namespace meisaisho {

// Lines of the host's file kept in Shift-JIS for the decoder, which cuts them by their bytes.
using Cp932Lines = std::vector<Cp932Bytes>;

// What the program keeps of the host's "meistemp".
struct DetailRecord {
  std::optional<std::string> CopayRatio;  // line 15's ratio, in UTF-8 (CopayRatioOf)
  bool BasicFeesSuppressed = false;       // line 24 begins "*2": no basic-fee rows
  Cp932Lines ItemTextList;                // the item text block; entry 0 from its marker line
  Cp932Lines ItemIndexList;               // the item index block; entry 0 from its marker line
  std::optional<Cp932Bytes> CodeLine;     // as read, line feed included; none when absent

  // Where the blocks and the code line stand in the file (line numbers from 1; 0 when absent),
  // so that a message can name the line it speaks of.
  int ItemTextLine = 0;   // the line of ItemTextList entry 0
  int ItemIndexLine = 0;  // the line of ItemIndexList entry 0
  int CodeLineNumber = 0;
};

// The copay ratio that line 15 of the record gives, in tenths: the byte after its first '(', or
// 10 less its first digit. Raises the conversion error when the line has no '(' and does not
// begin with a digit.
std::string CopayRatioOf(Cp932View line);

// The visit's date that a code line carries in its head after the '!' ("!20261214 #r01..."):
// nothing when its bytes there are no date, as with a head of zeros.
std::optional<CivilDate> CodeLineDate(Cp932View codeLine);

// Reads "meistemp": the copay ratio, the basic-fee flag, the two item blocks and the code line.
// The read stops with a LoadError when the file ends before its code line is reached, and keeps
// what it read before. So it does when the record's structure is broken where a statement would
// silently lose its rows: no text marker on lines 25 to 124 while one stands further down, or
// lines after the code line (a '!' line inside the blocks taken for it). Every line is bounded: the
// code line by 1 MiB, any other by 64 KiB.
ReadResult<DetailRecord> ReadDetailRecord(Cp932View fileBytes);

// Whether the host has written the record to its end: its last line is its code line, ended by a
// line feed. A record the host is still writing ends before its code line or inside it.
bool DetailRecordIsWhole(std::string_view fileBytes);

}  // namespace meisaisho
