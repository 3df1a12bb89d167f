/*
 * Tests the conversion between integers and the fixed-point text of C's "%W.Df" form.
 * ParseFixedPoint reads a field as its digits with the point removed and accepts only text that
 * FormatFixedPoint could print back. FormatFixedPoint writes exactly the given width,
 * right-aligned, and refuses values that need more columns.
 */
#include "fixed_point_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zodadoz::compression {
namespace {

TEST(FixedPointText, ReadsTheDigitsOfAFieldAsAnInteger) {
  struct Case {
    const char* text;
    int decimals;
    std::int64_t value;
  } const cases[] = {
      {"  23619095.450", 3, 23619095450},
      {"        -0.500", 3, -500},
      {"9999999999.999", 3, 9999999999999},
      {"-999999999.999", 3, -999999999999},
      {"        -0.000", 3, 0},  // the one text that comes back otherwise
      {" -0.123456789", 9, -123456789},
      {"-0.000012345678", 12, -12345678},
  };
  for (const auto& c : cases) {
    // Starts at 1 so that a success that left the output untouched would show up for the zero
    // cases.
    std::int64_t value = 1;
    EXPECT_TRUE(ParseFixedPoint(c.text, c.decimals, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // Only C's fixed form: what the reader prints back.
  for (const char* bad : {"", "     ", "12.34", "12.3456", "1.234x", "1 2.345", "*********.***",
                          "--1.000", "1.2e3", "    -.123", "   +1.000", "  01.000", " 1.000 "}) {
    std::int64_t value = 0;
    EXPECT_FALSE(ParseFixedPoint(bad, 3, &value)) << bad;
  }
}

TEST(FixedPointText, PrintsIntegersInTheCFixedForm) {
  struct Case {
    std::int64_t value;
    int decimals;
    int width;
    const char* text;
  } const cases[] = {
      {23619095450, 3, 14, "  23619095.450"},
      {-500, 3, 14, "        -0.500"},
      {7, 3, 14, "         0.007"},
      {0, 3, 14, "         0.000"},
      {9999999999999, 3, 14, "9999999999.999"},
      {-999999999999, 3, 14, "-999999999.999"},
      {123456, 9, 12, " 0.000123456"},
      {-12345678, 12, 15, "-0.000012345678"},
  };
  for (const auto& c : cases) {
    // Filled with '?' so that any column the formatter leaves unwritten shows up in the
    // comparison.
    std::string text(static_cast<std::size_t>(c.width), '?');
    EXPECT_TRUE(FormatFixedPoint(c.value, c.decimals, c.width, text.data())) << c.value;
    EXPECT_EQ(text, c.text);
  }
  char text[14];
  // 10000000000.000 and -1000000000.000 each need 15 columns, one more than the width.
  EXPECT_FALSE(FormatFixedPoint(10000000000000, 3, 14, text));
  EXPECT_FALSE(FormatFixedPoint(-1000000000000, 3, 14, text));
  // With width 14, thirteen nines and the point fill the field.
  EXPECT_EQ(LargestFixedPointInteger(14), 9999999999999);
}

}  // namespace
}  // namespace zodadoz::compression
