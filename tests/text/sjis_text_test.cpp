#include "text/sjis_text.h"

#include <gtest/gtest.h>

#include <string>

namespace meisaisho {
namespace {

// UTF-8 bytes are spelt as escapes: this file's literals are compiled to Shift-JIS.
TEST(SeemsUtf8, TellsUtf8FilesFromShiftJisOnes) {
  const struct {
    const char* What;
    std::string Bytes;
    bool Utf8;
  } cases[] = {
      {"empty", "", false},
      {"ASCII only", "prindex=0\r\nclinic=abc\r\n", false},
      {"Shift-JIS Japanese", "佐藤　花子,2026/12/14\r\n", false},
      {"Shift-JIS half-width katakana", "\xB6\xDE\xDD\r\n", false},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "abc\r\n",
       true},
      {"a byte-order mark alone", "\xEF\xBB\xBF", true},
      {"UTF-8 kanji", "\xE4\xBD\x90\xE8\x97\xA4,2026\r\n", true},  // 佐藤
      {"UTF-8 hiragana", "\xE3\x81\x82\r\n", true},                // あ
      // "ア" in UTF-8 reads as a kanji and a half-width katakana in Shift-JIS: no sign either way.
      {"UTF-8 whose bytes are Shift-JIS too", "\xE3\x82\xA2", false},
      {"UTF-8 then a byte no UTF-8 holds", "\xE4\xBD\x90\x82\xA0", false},
      {"an overlong form", "\xC0\x80\xE4\xBD\x90", false},
      {"a surrogate", "\xED\xA0\x80\xE4\xBD\x90", false},
      {"a sequence cut by the end", "\xE4\xBD\x90\xE8\x97", false},
      {"a four-byte sequence", "\xF0\xA0\xAE\x9F", true},  // 𠮟
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeemsUtf8(c.Bytes), c.Utf8) << c.What;
  }
}

}  // namespace
}  // namespace meisaisho
