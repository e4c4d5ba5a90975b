#include "text/cp932.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "support/shift_jis.h"

namespace meisaisho {
namespace {

// Shift-JIS and UTF-8 never pass for each other unseen: bytes become Shift-JIS only when said to
// be, and a text only through ToUtf8.
static_assert(!std::is_convertible_v<std::string, Cp932View>);
static_assert(!std::is_convertible_v<std::string_view, Cp932View>);
static_assert(!std::is_convertible_v<const char*, Cp932View>);
static_assert(!std::is_convertible_v<std::string, Cp932Bytes>);
static_assert(!std::is_convertible_v<Cp932View, std::string_view>);
static_assert(!std::is_convertible_v<Cp932View, std::string>);
static_assert(!std::is_convertible_v<Cp932Bytes, std::string_view>);
static_assert(!std::is_convertible_v<Cp932Bytes, std::string>);
static_assert(!std::is_convertible_v<Cp932View, Cp932Bytes>);

// Expected texts are written as UTF-8 bytes; the inputs as CP932 bytes.
std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(ToUtf8, ConvertsShiftJisWithTheVendorExtensions) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"\x8D\xC4\x90\x66\x97\xBF", Utf8(u8"再診料")},
      {"\x83\x5C\x95\x5C", Utf8(u8"ソ表")},  // second bytes that read as '\'
      {"\x87\x40\xFA\x58", Utf8(u8"①㈱")},   // NEC and IBM extensions
      {"\xB1\xB2", Utf8(u8"ｱｲ")},
      {"C:\\QOR", "C:\\QOR"},
  };
  for (const auto& [cp932, utf8] : cases)
    EXPECT_EQ(ToUtf8(Cp932View(cp932)), utf8) << utf8;
}

TEST(ToUtf8, BytesThatStartNoCharacterBecomeReplacementCharacters) {
  const std::string kReplacement = Utf8(u8"\uFFFD");
  const std::pair<std::string, std::string> cases[] = {
      {"a\x80"
       "b",
       "a" + kReplacement + "b"},
      {"\xFD\xFE\xFF", kReplacement + kReplacement + kReplacement},
      {"x\x83", "x" + kReplacement},       // a lead byte cut by the end
      {"\x83\x20z", kReplacement + " z"},  // a lead byte without a valid second byte
  };
  for (const auto& [cp932, utf8] : cases)
    EXPECT_EQ(ToUtf8(Cp932View(cp932)), utf8);
}

TEST(ToUtf8, ConvertsLongTextsWhole) {
  std::string cp932;
  std::string utf8;
  for (int i = 0; i < 5000; ++i) {
    cp932 += "\x8E\x81";  // 氏
    utf8 += Utf8(u8"氏");
  }
  EXPECT_EQ(ToUtf8(Cp932View(cp932)), utf8);
}

TEST(ToCp932, EncodesWhatShiftJisHoldsAndRefusesTheRest) {
  // 山田 ① ㈱ 髙 in CP932.
  EXPECT_EQ(ToCp932("\xE5\xB1\xB1\xE7\x94\xB0 \xE2\x91\xA0\xE3\x88\xB1\xE9\xAB\x99"),
            Cp932Bytes("\x8E\x52\x93\x63 \x87\x40\x87\x8A\xFB\xFC"));
  EXPECT_EQ(ToCp932(""), Cp932Bytes(""));
  EXPECT_EQ(ToCp932("clinic \xF0\x9F\x98\x80"), std::nullopt);  // an emoji
  EXPECT_EQ(ToCp932("\xE5\xB1"), std::nullopt);                 // broken UTF-8
}

TEST(ToCp932Lossy, ReplacesEachCharacterWithoutAShiftJisFormByOneQuestionMark) {
  EXPECT_EQ(ToCp932Lossy("a\xF0\x9F\x98\x80"
                         "b\xE5\xB1\xB1"),
            Cp932Bytes("a?b\x8E\x52"));
  EXPECT_EQ(ToCp932Lossy("\xE5\xB1"), Cp932Bytes("?"));
}

// Every character Shift-JIS holds comes back from a round trip as it was typed, the vendor
// extensions and the characters whose second byte reads as '\' included.
TEST(ToCp932, RoundTripsEveryCharacterShiftJisHolds) {
  const std::string texts[] = {
      "", "abc", "再診料", "ソ表", "①㈱髙", "ｱｲ", "C:\\QOR", "山田　花子", "～－",
  };
  for (const std::string& text : texts) {
    const std::optional<Cp932Bytes> bytes = ToCp932(text);
    ASSERT_TRUE(bytes.has_value()) << text;
    EXPECT_EQ(ToUtf8(*bytes), text) << text;
  }
}

// Positions count Shift-JIS bytes: a cut can halve a character, and its lone lead byte then shows
// as U+FFFD, while the two halves joined again make the character whole.
TEST(Cp932View, CutsCountBytesAndAHalvedCharacterShowsAsAReplacement) {
  const Cp932Bytes bytes = *ToCp932("再診料");
  ASSERT_EQ(bytes.Size(), 6u);
  EXPECT_EQ(ToUtf8(bytes.Substr(0, 2)), "再");
  EXPECT_EQ(ToUtf8(bytes.Substr(0, 3)), "再\uFFFD");
  EXPECT_EQ(ToUtf8(bytes.Substr(4)), "料");
  EXPECT_EQ(ToUtf8(Cp932Bytes(bytes.Substr(0, 3)) + bytes.Substr(3)), "再診料");
}

// Shift-JIS shares a few forms between two characters; a file gives back the one it reads as.
TEST(Cp932ReadBack, GivesBackWhatAShiftJisFileHoldingTheTextReads) {
  const std::pair<std::string, std::string> cases[] = {
      {Utf8(u8"東京都港区1〜3"), Utf8(u8"東京都港区1～3")},  // wave dash
      {Utf8(u8"−"), Utf8(u8"－")},
      {Utf8(u8"—"), Utf8(u8"―")},
      {Utf8(u8"‖"), Utf8(u8"∥")},
      {Utf8(u8"¢£¬"), Utf8(u8"￠￡￢")},
      {Utf8(u8"¥‾"), "\\~"},
      {Utf8(u8"受付のプリンタ①"), Utf8(u8"受付のプリンタ①")},
      {Utf8(u8"Label\U0001F600"), "Label?"},
      {"", ""},
  };
  for (const auto& [typed, readBack] : cases) {
    EXPECT_EQ(Cp932ReadBack(typed), readBack) << typed;
    EXPECT_EQ(Cp932ReadBack(readBack), readBack) << readBack;
  }
}

}  // namespace
}  // namespace meisaisho
