/*
 * Converts the clinic settings between the file's bytes and a struct of UTF-8 texts. Reading and
 * formatting each walk an array of pointers to the struct's members, and both arrays must keep the
 * same order, because a line is matched by its position and not by its key. The printer position
 * stays text in the struct; PrinterPositionOf turns such a text into a number.
 */
#include "readers/clinic_settings.h"

#include <array>

#include "text/cp932.h"
#include "text/text_lines.h"

namespace meisaisho {
namespace {

constexpr int kSettingsLineCount = 6;

// Everything after the line's first '=' up to its first carriage return or line feed; nothing
// when it has no '='.
std::string ValueOf(std::string_view line) {
  // A Shift-JIS trail byte is 0x40 or higher, so this byte search cannot hit the inside of a
  // character.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  const std::string_view value = line.substr(equals + 1);
  return std::string(value.substr(0, value.find_first_of("\r\n")));
}

std::string WithoutLineBreaks(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

}  // namespace

ClinicSettings ReadClinicSettings(std::string_view fileBytes, SettingsEncoding encoding) {
  ClinicSettings settings;
  const std::array<std::string*, kSettingsLineCount> fields = {&settings.Prindex, &settings.Prname,
                                                               &settings.Clinic,  &settings.Adr,
                                                               &settings.Tel,     &settings.Fax};
  TextLines lines(fileBytes);
  for (std::string* field : fields) {
    const std::optional<std::string> line = lines.Next();
    if (!line) break;
    const std::string value = ValueOf(*line);
    *field = encoding == SettingsEncoding::Utf8 ? value : ToUtf8(Cp932View(value));
  }
  return settings;
}

Cp932Bytes FormatClinicSettings(const ClinicSettings& settings) {
  const std::array<std::pair<const char*, const std::string*>, kSettingsLineCount> lines = {{
      {"prindex=", &settings.Prindex},
      {"prname=", &settings.Prname},
      {"clinic=", &settings.Clinic},
      {"adr=", &settings.Adr},
      {"tel=", &settings.Tel},
      {"fax=", &settings.Fax},
  }};
  std::string text;
  for (const auto& [key, value] : lines) {
    text += key;
    text += ToCp932Lossy(WithoutLineBreaks(*value)).Bytes();
    text += "\r\n";
  }
  return Cp932Bytes(std::move(text));
}

int64_t PrinterPositionOf(std::string_view prindex) {
  std::size_t i = 0;
  while (i < prindex.size() && (prindex[i] == ' ' || (prindex[i] >= '\t' && prindex[i] <= '\r'))) {
    ++i;
  }
  // At most one sign is taken: "-12x" gives -12, while "+-3" stops at the second sign and gives 0.
  bool negative = false;
  if (i < prindex.size() && (prindex[i] == '+' || prindex[i] == '-')) {
    negative = prindex[i] == '-';
    ++i;
  }
  // Digits stop counting once the value reaches 2^40, so it stays below ten times that and cannot
  // overflow: twenty nines give 9999999999999.
  constexpr int64_t kSaturated = int64_t{1} << 40;
  int64_t value = 0;
  for (; i < prindex.size() && prindex[i] >= '0' && prindex[i] <= '9'; ++i) {
    if (value < kSaturated) value = value * 10 + (prindex[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace meisaisho
