#include "readers/host_config.h"

#include "text/cp932.h"
#include "text/sjis_text.h"
#include "text/text_lines.h"

namespace meisaisho {
namespace {

// The configuration's lines are short key=value lines; a longer one is no line of it.
constexpr std::size_t kLongestConfigLine = 64u << 10;

// A unit line is read as if "unit=" were its first five bytes: the codes start at its sixth byte
// wherever the key stands, and run to the first ';' from there. Each byte but ',' is one code.
// The names follow that ';', separated by ','. The table keeps the first 24 of each; a later line
// writes its names from position 0 on and leaves the positions it does not reach as they were.
void ReadUnitLine(std::string_view line, UnitTable& units) {
  const std::string_view text = LineText(line);
  constexpr std::size_t kCodesStart = 5;
  const std::size_t semicolon = text.find(';', kCodesStart);
  const std::size_t codesEnd = semicolon == std::string_view::npos ? text.size() : semicolon;

  units.Count = 0;
  for (std::size_t i = kCodesStart; i < codesEnd && units.Count < UnitTable::kCapacity; ++i) {
    if (text[i] != ',') units.Codes[static_cast<std::size_t>(units.Count++)] = text[i];
  }
  if (semicolon == std::string_view::npos) return;  // no names without their ';'

  const std::string namesText = WithoutLineEnds(text.substr(semicolon + 1));
  std::string_view names = namesText;
  for (std::size_t position = 0; position < UnitTable::kCapacity; ++position) {
    const std::size_t comma = names.find(',');
    units.Names[position] = Cp932Bytes(std::string(names.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
}

// The work folder is the text after the line's first '=', cut before its first ','.
std::string WorkFolderOf(std::string_view line) {
  std::string text = WithoutLineEnds(line);
  std::string folder = text.substr(text.find('=') + 1);
  return folder.substr(0, folder.find(','));
}

}  // namespace

HostConfig ReadHostConfig(Cp932View fileBytes) {
  HostConfig host;
  TextLines lines(fileBytes.Bytes(), "qor.ini", kLongestConfigLine);
  while (std::optional<std::string> line = lines.Next()) {
    if (line->find("unit=") != std::string::npos) ReadUnitLine(*line, host.Units);
    if (line->find("wpath=") != std::string::npos)
      host.WorkFolder = ToUtf8(Cp932View(WorkFolderOf(*line)));
  }
  return host;
}

}  // namespace meisaisho
