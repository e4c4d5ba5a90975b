#pragma once

// What the PDF tests read back: the expected dumps' fields and grid, and the words pdftotext finds
// on each page with their boxes. A small JSON reader of its own: the dumps are flat and the test
// has no Qt.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/command_run.h"
#include "support/files.h"

namespace meisaisho::testing {

inline constexpr double kPdfMmPerPt = 25.4 / 72.0;

// pdftotext reads the fullwidth tilde back as the wave dash; the program prints what the host
// wrote, so extracted text is compared with the wave dash turned back.
inline std::string Normalised(std::string text) {
  const std::string waveDash = "\xE3\x80\x9C";  // U+301C
  const std::string tilde = "\xEF\xBD\x9E";     // U+FF5E
  for (std::size_t at = text.find(waveDash); at != std::string::npos;
       at = text.find(waveDash, at + tilde.size())) {
    text.replace(at, waveDash.size(), tilde);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// The expected dumps: the window's fields and its grid.

struct Dump {
  std::map<std::string, std::string> Fields;
  std::vector<std::vector<std::string>> Grid;
};

inline void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads the JSON string whose opening quote is at `at`; leaves `at` after its closing quote.
inline std::string JsonString(const std::string& json, std::size_t& at) {
  std::string value;
  for (++at; at < json.size() && json[at] != '"'; ++at) {
    if (json[at] != '\\') {
      value += json[at];
      continue;
    }
    const char escaped = json[++at];
    switch (escaped) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case 'b': value += '\b'; break;
      case 'f': value += '\f'; break;
      case 'u':
        AppendUtf8(value, static_cast<unsigned>(std::stoul(json.substr(at + 1, 4), nullptr, 16)));
        at += 4;
        break;
      default: value += escaped; break;
    }
  }
  ++at;
  return value;
}

inline std::size_t Skip(const std::string& json, std::size_t at) {
  while (at < json.size() && std::isspace(static_cast<unsigned char>(json[at])))
    ++at;
  return at;
}

inline Dump ReadDumpFile(const std::filesystem::path& file) {
  const std::string json = FileText(file);
  Dump dump;
  std::size_t at = json.find('{', json.find("\"fields\":"));
  for (at = Skip(json, at + 1); at < json.size() && json[at] == '"'; at = Skip(json, at + 1)) {
    const std::string key = JsonString(json, at);
    at = Skip(json, json.find(':', at) + 1);
    dump.Fields[key] = JsonString(json, at);
    at = Skip(json, at);
    if (json[at] != ',') break;
  }
  at = json.find('[', json.find("\"grid\":"));
  for (at = Skip(json, at + 1); at < json.size() && json[at] == '['; at = Skip(json, at + 1)) {
    std::vector<std::string> row;
    for (at = Skip(json, at + 1); at < json.size() && json[at] == '"'; at = Skip(json, at + 1)) {
      row.push_back(JsonString(json, at));
      at = Skip(json, at);
      if (json[at] != ',') break;
    }
    dump.Grid.push_back(row);
    at = Skip(json, at + 1);
    if (json[at] != ',') break;
  }
  return dump;
}

struct StatementRow {
  std::string Section, Name, Points, Count;
};

// The printed rows: the grid's rows after its header, up to the first one without an item name.
inline std::vector<StatementRow> StatementRows(const Dump& dump) {
  std::vector<StatementRow> rows;
  for (std::size_t r = 1; r < dump.Grid.size(); ++r) {
    const std::vector<std::string>& cells = dump.Grid[r];
    if (cells.size() != 4 || cells[1].empty()) break;
    rows.push_back({cells[0], cells[1], cells[2], cells[3]});
  }
  return rows;
}

// ---------------------------------------------------------------------------------------------
// The words of the pages.

// A word's box in millimetres. Its top is the top of the font's ascent: a top-aligned label's top.
struct Word {
  std::string Text;
  double Left, Top, Right, Bottom;
};

struct Page {
  double WidthPt = 0, HeightPt = 0;
  std::vector<Word> Words;
};

inline std::string Attribute(const std::string& tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return {};
  const std::size_t begin = at + name.size() + 3;
  return tag.substr(begin, tag.find('"', begin) - begin);
}

inline double AttributeMm(const std::string& tag, const std::string& name) {
  return std::stod(Attribute(tag, name)) * kPdfMmPerPt;
}

inline std::string HtmlText(const std::string& html) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
  std::string text;
  for (std::size_t i = 0; i < html.size(); ++i) {
    bool replaced = false;
    if (html[i] == '&') {
      for (const auto& [entity, character] : kEntities) {
        if (html.compare(i, std::strlen(entity), entity) == 0) {
          text += character;
          i += std::strlen(entity) - 1;
          replaced = true;
          break;
        }
      }
      if (!replaced && html.compare(i, 5, "&amp;") == 0) {
        text += '&';
        i += 4;
        replaced = true;
      }
    }
    if (!replaced) text += html[i];
  }
  return Normalised(text);
}

inline std::vector<Page> ParseBboxHtml(const std::string& html) {
  std::vector<Page> pages;
  for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
    const std::size_t close = html.find('>', at);
    if (close == std::string::npos) break;
    const std::string tag = html.substr(at, close - at);
    if (tag.rfind("<page ", 0) == 0) {
      Page page;
      page.WidthPt = std::stod(Attribute(tag, "width"));
      page.HeightPt = std::stod(Attribute(tag, "height"));
      pages.push_back(page);
    } else if (tag.rfind("<word ", 0) == 0 && !pages.empty()) {
      const std::size_t end = html.find("</word>", close);
      pages.back().Words.push_back({HtmlText(html.substr(close + 1, end - close - 1)),
                                    AttributeMm(tag, "xMin"), AttributeMm(tag, "yMin"),
                                    AttributeMm(tag, "xMax"), AttributeMm(tag, "yMax")});
      at = end;
    }
  }
  return pages;
}

inline std::vector<Page> ReadPages(const std::filesystem::path& pdf) {
  return ParseBboxHtml(RunShell("pdftotext -bbox " + Quoted(pdf.string()) + " - 2>/dev/null").Out);
}

}  // namespace meisaisho::testing
