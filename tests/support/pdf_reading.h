#pragma once

// A PDF read back with poppler's pdftotext: its text laid out as on the page, and the words of
// each page with their boxes. Standard library only; the Qt tests see the same reading through
// pdf_text.h. Also the expected dumps the PDF tests compare the pages with.
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/command_run.h"
#include "support/files.h"
#include "support/temp_folder.h"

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
// The text of the pages.

// The PDF's text laid out as on the page, normalised.
inline std::string PdfText(const std::filesystem::path& pdf) {
  return Normalised(RunShell("pdftotext -layout " + Quoted(pdf.string()) + " - 2>/dev/null").Out);
}

// The text of a PDF held in memory, as PdfText reads a file; empty when it cannot be written.
inline std::string PdfTextOf(std::string_view pdf) {
  const TemporaryFolder folder;
  const std::filesystem::path file = folder / "page.pdf";
  return WriteFile(file, pdf) ? PdfText(file) : std::string();
}

// ---------------------------------------------------------------------------------------------
// The words of the pages.

// A word's box in millimetres from the paper's corner. Its top is the top of the font's ascent: a
// top-aligned label's top.
struct Word {
  std::string Text;
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Page = 0;  // from 0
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

// The pages of pdftotext's -bbox HTML.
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
                                    AttributeMm(tag, "xMax"), AttributeMm(tag, "yMax"),
                                    static_cast<int>(pages.size()) - 1});
      at = end;
    }
  }
  return pages;
}

inline std::vector<Page> ReadPages(const std::filesystem::path& pdf) {
  return ParseBboxHtml(RunShell("pdftotext -bbox " + Quoted(pdf.string()) + " - 2>/dev/null").Out);
}

// ---------------------------------------------------------------------------------------------
// The expected dumps: the window's fields and its grid.

struct Dump {
  std::map<std::string, std::string> Fields;
  std::vector<std::vector<std::string>> Grid;
};

// The dump's fields and grid; throws when the file is not such a dump.
inline Dump ReadDumpFile(const std::filesystem::path& file) {
  const nlohmann::json json = nlohmann::json::parse(FileText(file));
  Dump dump;
  dump.Fields = json.at("fields").get<std::map<std::string, std::string>>();
  dump.Grid = json.at("grid").get<std::vector<std::vector<std::string>>>();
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

}  // namespace meisaisho::testing
