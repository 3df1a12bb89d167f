/*
 * Checks each LineBuffer writer against the snprintf text it must reproduce: fixed-point, RINEX
 * exponent, integer, plain text and header-line fields. One LineBuffer is reused per test. Clear
 * empties it before each call under test, the writers return the buffer so calls chain, and View
 * gives the text so far. InterestingDoubles feeds both floating-point tables with edge values plus
 * a fixed-seed random sample, so a failure reproduces. ReferenceRinexExponent builds the expected
 * exponent field from printf text.
 */
#include "format/line_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "format/text_field.h"

namespace zodadoz {
namespace {

template <typename... Args>
std::string Printf(const char* format, Args... args) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// What the navigation writers have always printed: "%*.*e" on a runtime that
// writes three exponent digits (the width counting them), then the D form.
std::string ReferenceRinexExponent(double value, int width, int precision) {
  std::string number = Printf("%.*e", precision, value);
  const std::size_t e = number.rfind('e');
  // A two-digit exponent such as "1.234567890123e+04" (the e followed by three characters) gets a
  // 0 after its sign, giving "e+004", so the width counts three exponent digits; e+100 and other
  // three-digit exponents stay as printed.
  if (e != std::string::npos && number.size() - e == 4) number.insert(e + 2, 1, '0');
  std::string field = Printf("%*s", width, number.c_str());
  // The rewrite turns e+004 into D+04 in place, so the field comes out one narrower than the
  // width. The copy through c_str stops at the first NUL rather than at the string's old size.
  ToRinexExponent(field.data());
  return field.c_str();
}

std::vector<double> InterestingDoubles() {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> values = {0.0,
                                -0.0,
                                0.0005,
                                -0.0005,
                                0.0015,
                                0.125,
                                2.5,
                                0.5,
                                1.5,
                                -2.5,
                                59.99999996,
                                59.99999995,
                                9.9999999995,
                                99999.99995,
                                1e-100,
                                -1e-100,
                                1e100,
                                9.9999999999995e99,
                                9.99999999999995e-100,
                                1e-5,
                                1e300,
                                -1e300,
                                5e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                -1234.567,
                                45.0,
                                1.234567890123e4,
                                1.1176e-8,
                                604799.9999999,
                                123456789012345678.0,
                                4294967295.0,
                                -0.000000001,
                                inf,
                                -inf,
                                nan,
                                -nan};
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  // Exponents down to -320 make pow return subnormals, so the products reach subnormal values and
  // zero.
  std::uniform_int_distribution<int> exponent(-320, 300);
  for (int i = 0; i < 4000; ++i) {
    values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
  }
  std::uniform_real_distribution<double> everyday(-1.0e6, 1.0e6);
  for (int i = 0; i < 4000; ++i) values.push_back(everyday(random));
  return values;
}

TEST(LineBuffer, FixedMatchesPrintfForEveryValue) {
  // printf widens a field rather than cut digits, so widths 0 and 1 test growth. -9 left-aligns in
  // nine columns, and with the 0 flag the minus wins, so ZeroPadFixed pads with blanks there.
  const int widths[] = {0, 1, 8, 14, -9};
  const int precisions[] = {0, 1, 3, 7, 12, 20};
  LineBuffer line;
  for (double value : InterestingDoubles()) {
    for (int width : widths) {
      for (int precision : precisions) {
        if (std::fabs(value) > 1e30 && precision > 7) continue;  // keep the table quick
        line.Clear();
        line.Fixed(value, width, precision);
        ASSERT_EQ(Printf("%*.*f", width, precision, value), line.View())
            << value << " " << width << " " << precision;
        line.Clear();
        line.ZeroPadFixed(value, width, precision);
        ASSERT_EQ(Printf("%0*.*f", width, precision, value), line.View())
            << value << " " << width << " " << precision;
      }
    }
  }
}

TEST(LineBuffer, RinexExponentMatchesThePrintedNavigationFields) {
  const int widths[] = {0, 13, 20, 25, -22};
  const int precisions[] = {0, 4, 12, 17};
  LineBuffer line;
  for (double value : InterestingDoubles()) {
    for (int width : widths) {
      for (int precision : precisions) {
        line.Clear();
        line.RinexExponent(value, width, precision);
        ASSERT_EQ(ReferenceRinexExponent(value, width, precision), line.View())
            << value << " " << width << " " << precision;
      }
    }
  }
}

TEST(LineBuffer, RinexExponentFieldWidths) {
  LineBuffer line;
  // Each width-20, 12-place field is 20 characters while it reads e+004 and loses one to the D
  // rewrite, so " 1.234567890123D+04" and "-5.000000000000D-01" are 19 wide. 1.1176e-8 at width 13
  // gives "  1.1176D-08", 12 wide.
  line.RinexExponent(1.234567890123e4, 20, 12).RinexExponent(-0.5, 20, 12);
  line.RinexExponent(1.1176e-8, 13, 4).RinexExponent(0.0, 20, 12);
  EXPECT_EQ(" 1.234567890123D+04-5.000000000000D-01  1.1176D-08 0.000000000000D+00", line.View());
  line.Clear();
  line.RinexExponent(1.0e100, 20, 12).RinexExponent(-1.5e-200, 20, 12);
  EXPECT_EQ(" 1.000000000000e+100-1.500000000000e-200", line.View());  // one wider each
}

TEST(LineBuffer, IntegersMatchPrintf) {
  // Both ends of long long are included; the minimum's magnitude is one more than the maximum's.
  const long long values[] = {0,
                              7,
                              -7,
                              10,
                              42,
                              99,
                              100,
                              -1234567,
                              4294967295LL,
                              -2147483648LL,
                              std::numeric_limits<long long>::max(),
                              std::numeric_limits<long long>::min()};
  const int widths[] = {0, 1, 2, 4, 6, 12, 25, -6};
  LineBuffer line;
  for (long long value : values) {
    for (int width : widths) {
      line.Clear();
      line.Int(value, width);
      EXPECT_EQ(Printf("%*lld", width, value), line.View()) << value << " " << width;
      line.Clear();
      line.ZeroPadInt(value, width);
      EXPECT_EQ(Printf("%0*lld", width, value), line.View()) << value << " " << width;
    }
  }
}

TEST(LineBuffer, TextFieldsAndHeaderLines) {
  LineBuffer line;
  // Blanks(-1) and Field(..., 0) add nothing. Field pads "xyz" to five columns with trailing
  // blanks and cuts "toolong" to its first three characters.
  line.Text("ab").Char(',').Blanks(3).Blanks(-1).Field("xyz", 5).Field("toolong", 3).Field("x", 0);
  EXPECT_EQ("ab,   xyz  too", line.View());

  line.Clear();
  // A header line is 60 content columns, a 20-column label and a newline; 70 characters of content
  // are cut to 60.
  line.HeaderLine(std::string(70, 'M'), "MARKER NAME");
  EXPECT_EQ(std::string(60, 'M') + "MARKER NAME         \n", line.View());
  line.Clear();
  // Empty content becomes 60 blanks, and the label keeps only its first 20 characters.
  line.HeaderLine("", "A LABEL LONGER THAN TWENTY");
  EXPECT_EQ(std::string(60, ' ') + "A LABEL LONGER THAN \n", line.View());
}

}  // namespace
}  // namespace zodadoz
