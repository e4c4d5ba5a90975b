#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/cp932_text.h"

namespace meisaisho {

// The clinic's own data and its printer choice, as "dorvex.ini" keeps them. The file is
// Shift-JIS; the texts here are UTF-8.
struct ClinicSettings {
  std::string Prindex;  // position of the chosen printer in the printer list, in decimal
  std::string Prname;   // that printer list entry, whole (kept for the reader of the file only)
  std::string Clinic;   // the clinic name field
  std::string Adr;      // the clinic address field
  std::string Tel;      // the clinic phone field
  std::string Fax;      // the clinic fax field
};

// How the file's texts are written: Shift-JIS as the program writes them, or UTF-8 where someone
// wrote the file by hand in an editor that saves UTF-8.
enum class SettingsEncoding { ShiftJis, Utf8 };

// Reads the six lines of "dorvex.ini" by position, whatever their keys: the value of line n is
// everything after its first '=' up to the line's end, however long. A line without '=' and the
// lines a short file lacks give empty values; lines after the sixth are passed over.
ClinicSettings ReadClinicSettings(std::string_view fileBytes,
                                  SettingsEncoding encoding = SettingsEncoding::ShiftJis);

// The file's six lines "prindex=", "prname=", "clinic=", "adr=", "tel=", "fax=", each ended by a
// carriage return and line feed, in Shift-JIS: a character without a Shift-JIS form is written
// as '?' (the caller refuses to save such a clinic text). A line break inside a value would shift
// every later line, so each carriage return or line feed in a value is written as a blank.
Cp932Bytes FormatClinicSettings(const ClinicSettings& settings);

// The printer position that "prindex" holds: leading white space skipped, then an optional sign
// and the digits up to the first other byte; 0 when there are no digits. Values beyond 32 bits
// stay beyond them (saturated), so they can never name a printer.
int64_t PrinterPositionOf(std::string_view prindex);

}  // namespace meisaisho
