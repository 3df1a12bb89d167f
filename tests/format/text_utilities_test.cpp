/*
 * Tests RoundToPowerOfTen, PadOrCutText and ToRinexExponent directly. The last two work in place
 * on a NUL-terminated char buffer, which the wrappers Pad and Rewrite make from a std::string and
 * read back up to its terminator.
 */
#include <gtest/gtest.h>

#include <string>

#include "format/rounding.h"
#include "format/text_field.h"

namespace zodadoz {
namespace {

// Rounds to a multiple of 10^exponent with halves going up: 2.5 becomes 3 but -2.5 becomes -2, and
// -0.05 at exponent -1 becomes 0.
TEST(RoundToPowerOfTen, RoundsHalvesUpwards) {
  struct Case {
    double value;
    int exponent;
    double expected;
  };
  const Case cases[] = {
      {2.5, 0, 3.0},       {-2.5, 0, -2.0},  {59.96, -1, 60.0},       {0.125, -2, 0.13},
      {1234.0, 2, 1200.0}, {-0.05, -1, 0.0}, {59.99999996, -7, 60.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.expected, RoundToPowerOfTen(c.value, c.exponent)) << c.value;
  }
}

std::string Pad(std::string text, int width) {
  // Grows the string by width NULs plus one, making room for blanks up to the width and for the
  // terminator; a width of zero or less adds only the terminator.
  text.resize(text.size() + static_cast<std::size_t>(width > 0 ? width : 0) + 1, '\0');
  PadOrCutText(text.data(), width);
  return text.c_str();
}

TEST(PadOrCutText, PadsOrCutsToTheWidth) {
  EXPECT_EQ("G (GPS)" + std::string(13, ' '), Pad("G (GPS)", 20));
  EXPECT_EQ("ABCDEFGHIJKLMNOPQRST", Pad("ABCDEFGHIJKLMNOPQRSTUVWXY", 20));
  EXPECT_EQ("exact", Pad("exact", 5));
  EXPECT_EQ(std::string(60, ' '), Pad("", 60));
  EXPECT_EQ("", Pad("text", 0));
}

std::string Rewrite(std::string text) {
  ToRinexExponent(text.data());
  return text.c_str();
}

TEST(ToRinexExponent, RewritesThreeDigitExponentsWithALeadingZero) {
  EXPECT_EQ(" 1.234567890123D+04-5.000000000000D-01",
            Rewrite(" 1.234567890123e+004-5.000000000000e-001"));
  EXPECT_EQ("1.0e-100", Rewrite("1.0e-100"));  // no leading zero: left alone
  EXPECT_EQ("  1.1176D-08", Rewrite("  1.1176E-008"));
  EXPECT_EQ("e+1 e5 e+", Rewrite("e+1 e5 e+"));
  // An exponent cut by the end of the text still loses its e and its zero.
  EXPECT_EQ("1D+5", Rewrite("1e+05"));
  EXPECT_EQ("", Rewrite(""));
}

}  // namespace
}  // namespace zodadoz
