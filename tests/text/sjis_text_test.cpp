/*
 * Checks the guess whether a file's bytes are UTF-8, and the repair that turns any bytes into
 * valid UTF-8. The guess judges the text as a whole, while the repair goes on past each bad byte
 * and keeps what is valid around it.
 */
#include "text/sjis_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/shift_jis.h"

namespace meisaisho {
namespace {

TEST(SeemsUtf8, TellsUtf8FilesFromShiftJisOnes) {
  const struct {
    const char* What;
    std::string Bytes;
    // False also covers the undecided: plain ASCII reads the same either way. Several false rows
    // hold a whole UTF-8 kanji beside broken bytes, so one bad sequence outweighs the good ones.
    bool Utf8;
  } cases[] = {
      {"empty", "", false},
      {"ASCII only", "prindex=0\r\nclinic=abc\r\n", false},
      {"Shift-JIS Japanese", testing::ShiftJis("佐藤　花子,2026/12/14\r\n"), false},
      {"Shift-JIS half-width katakana", "\xB6\xDE\xDD\r\n", false},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "abc\r\n",
       true},
      {"a byte-order mark alone", "\xEF\xBB\xBF", true},
      {"UTF-8 kanji", "佐藤,2026\r\n", true},
      {"UTF-8 hiragana", "あ\r\n", true},
      // "ア" in UTF-8 reads as a kanji and a half-width katakana in Shift-JIS: no sign either way.
      {"UTF-8 whose bytes are Shift-JIS too", "\xE3\x82\xA2", false},
      {"UTF-8 then a byte no UTF-8 holds", "\xE4\xBD\x90\x82\xA0", false},
      {"an overlong form", "\xC0\x80\xE4\xBD\x90", false},
      {"a surrogate", "\xED\xA0\x80\xE4\xBD\x90", false},
      {"a sequence cut by the end", "\xE4\xBD\x90\xE8\x97", false},
      {"a four-byte sequence", "𠮟", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(SeemsUtf8(c.Bytes), c.Utf8) << c.What;
  }
}

TEST(ValidUtf8, KeepsEveryValidSequenceAndReplacesEachStrayByte) {
  const struct {
    const char* What;
    std::string Bytes;
    // One U+FFFD stands for each bad byte, not for each broken sequence: the cut E5 B1 gives two.
    // Shift-JIS 山 is 8E 52, so 8E is replaced and 52 stays as the letter R.
    std::string Valid;
  } cases[] = {
      {"ASCII", "/home/clinic", "/home/clinic"},
      {"Japanese and a four-byte character", "山田𠮷", "山田𠮷"},
      {"a Latin-1 byte in a folder's name", "/srv/caf\xE9/x", "/srv/caf\uFFFD/x"},
      {"a sequence cut by the end", "a\xE5\xB1", "a\uFFFD\uFFFD"},
      {"an overlong '/'", "\xC0\xAF", "\uFFFD\uFFFD"},
      {"a surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
      {"Shift-JIS bytes", testing::ShiftJis("山"), "\uFFFDR"},
      {"NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUtf8(c.Bytes), c.Valid) << c.What;
    EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.Bytes))) << c.What;
  }
}

}  // namespace
}  // namespace meisaisho
