#include "visit/dump_json.h"

#include <gtest/gtest.h>

#include <string>

#include "visit/visit_document.h"

namespace meisaisho {
namespace {

// The dump shows the grid as the window does: the header and the wide item names come with the
// load's set-up of the grid, not with the document's rows.
TEST(DumpJson, ShowsNeitherHeaderNorWideItemNamesBeforeTheGridIsSetUp) {
  const VisitDocument document;
  const std::string dump = DumpJson(document, std::nullopt);
  EXPECT_NE(dump.find("\"colWidths\": [60, 60, 60, 60],\n  \"grid\": [],\n"), std::string::npos)
      << dump;
}

TEST(DumpJson, ShowsTheHeaderAloneOnceTheGridIsSetUpWithoutRows) {
  VisitDocument document;
  document.MarkStatementGridSetUp();
  const std::string dump = DumpJson(document, std::nullopt);
  EXPECT_NE(dump.find("\"colWidths\": [60, 420, 60, 60],\n"
                      "  \"grid\": [\n"
                      "    [\"部\", \"項目名\", \"点数\", \"回数,日数\"]\n"
                      "  ],\n"),
            std::string::npos)
      << dump;
}

TEST(DumpJson, ShowsTheHeaderAboveTheRowsDownToTheLastWithText) {
  VisitDocument document;
  document.MarkStatementGridSetUp();
  document.SetCell(kTitleColumn, 0, "基本");
  document.SetCell(kNameColumn, 0, "再診料");
  document.SetCell(kPointsColumn, 0, "73");
  document.SetCell(kCountColumn, 0, "1");
  document.SetCell(kNameColumn, 2, "処方箋料");
  const std::string dump = DumpJson(document, std::nullopt);
  EXPECT_NE(dump.find("  \"grid\": [\n"
                      "    [\"部\", \"項目名\", \"点数\", \"回数,日数\"],\n"
                      "    [\"基本\", \"再診料\", \"73\", \"1\"],\n"
                      "    [\"\", \"\", \"\", \"\"],\n"
                      "    [\"\", \"処方箋料\", \"\", \"\"]\n"
                      "  ],\n"),
            std::string::npos)
      << dump;
}

// Rows written without the grid's set-up (which a load never leaves) keep their place below an
// empty header.
TEST(DumpJson, ShowsAnEmptyHeaderAboveRowsWrittenBeforeTheGridIsSetUp) {
  VisitDocument document;
  document.SetCell(kNameColumn, 0, "再診料");
  const std::string dump = DumpJson(document, std::nullopt);
  EXPECT_NE(dump.find("\"colWidths\": [60, 60, 60, 60],\n"
                      "  \"grid\": [\n"
                      "    [\"\", \"\", \"\", \"\"],\n"
                      "    [\"\", \"再診料\", \"\", \"\"]\n"
                      "  ],\n"),
            std::string::npos)
      << dump;
}

// A text of the host's files may hold any control character; the dump writes all of them but the
// line ends and the tab as \u escapes, DEL among them, and a backslash before a letter stays a
// backslash.
TEST(DumpJson, WritesControlCharactersAsUnicodeEscapes) {
  VisitDocument document;
  document.SetFieldText(Field::Remarks, "a\b\f\x7F\x01\x1F\n\r\t\"\\b\\f");
  const std::string dump = DumpJson(document, std::nullopt);
  EXPECT_NE(dump.find(R"("remarks": "a\u0008\u000c\u007f\u0001\u001f\n\r\t\"\\b\\f")"),
            std::string::npos)
      << dump;
}

}  // namespace
}  // namespace meisaisho
