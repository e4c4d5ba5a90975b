/*
 * Checks how decimal text becomes a 32-bit integer and which of two errors refuses the rest.
 * Refused texts go through both the Shift-JIS and the UTF-8 entry, which must raise the same
 * message.
 */
#include "text/numbers.h"

#include <gtest/gtest.h>

#include "support/load_errors.h"
#include "support/shift_jis.h"
#include "text/load_error.h"

namespace meisaisho {
namespace {

TEST(ParseInt32, ReadsSignedDecimalWholeNumbers) {
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0},
      {"007", 7},
      {"-12", -12},
      {"+7", 7},
      {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseInt32(Cp932View(text)), value) << text;
  }
}

TEST(ParseInt32, AnythingElseIsTheConversionErrorNamingTheText) {
  // The last text has too many digits for 32 bits and then a letter: the letter decides, so it is
  // refused as no number, not as too large.
  const char* const cases[] = {
      "", " 1", "1 ", "12a", "+", "-", "+-1", "1.5", "０", "99999999999x",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // The host's bytes are Shift-JIS; the error quotes them in UTF-8.
    EXPECT_EQ(testing::LoadErrorOf([&] { ParseInt32(Cp932View(testing::ShiftJis(text))); }),
              "'" + std::string(text) + "' は数値ではありません");
    EXPECT_EQ(testing::LoadErrorOf([&] { ParseUtf8Int32(text); }),
              "'" + std::string(text) + "' は数値ではありません");
  }
}

TEST(ParseInt32, ANumberOutside32BitsIsSaidToBeTooLarge) {
  const char* const cases[] = {"2147483648", "-2147483649", "99999999999999999999999"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const std::string expected = TooLargeNumberMessage(text);
    // The expected message comes from a function of the program, so its wording is checked here;
    // comparing alone would show only that the two agree.
    EXPECT_NE(expected.find(std::string("'") + text + "' が大きすぎます"), std::string::npos);
    EXPECT_EQ(testing::LoadErrorOf([&] { ParseInt32(Cp932View(testing::ShiftJis(text))); }),
              expected);
    EXPECT_EQ(testing::LoadErrorOf([&] { ParseUtf8Int32(text); }), expected);
    // Not the conversion error: the load adds its advice to it.
    EXPECT_THROW(ParseInt32(Cp932View(text)), LoadError);
    // EXPECT_THROW also accepts types derived from LoadError, so ConversionError is caught first
    // to fail the test.
    try {
      ParseInt32(Cp932View(text));
    } catch (const ConversionError&) {
      ADD_FAILURE() << "raised as the conversion error";
    } catch (const LoadError&) {
    }
  }
}

}  // namespace
}  // namespace meisaisho
