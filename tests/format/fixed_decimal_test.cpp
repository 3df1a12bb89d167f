#include "format/fixed_decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace zodadoz {
namespace {

std::string Printf(double value, int precision) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", precision, value);
  return text;
}

// The fast text, or "(none)" when the value is left to the caller.
std::string Fast(double value, int precision) {
  char text[kFixedDecimalRoom];
  const char* end = FormatFixedDecimal(value, precision, text);
  return end == nullptr ? "(none)" : std::string(static_cast<const char*>(text), end);
}

// The text of the compile-time precision's routine, as Fast gives it.
std::string FastAt(double value, int precision) {
  char text[kFixedDecimalRoom];
  char* end = nullptr;
  switch (precision) {
    case 0:
      end = FormatFixedDecimalAt<0>(value, text);
      break;
    case 1:
      end = FormatFixedDecimalAt<1>(value, text);
      break;
    case 2:
      end = FormatFixedDecimalAt<2>(value, text);
      break;
    case 3:
      end = FormatFixedDecimalAt<3>(value, text);
      break;
    case 4:
      end = FormatFixedDecimalAt<4>(value, text);
      break;
    case 5:
      end = FormatFixedDecimalAt<5>(value, text);
      break;
    case 6:
      end = FormatFixedDecimalAt<6>(value, text);
      break;
    case 7:
      end = FormatFixedDecimalAt<7>(value, text);
      break;
    case 8:
      end = FormatFixedDecimalAt<8>(value, text);
      break;
    default:
      end = FormatFixedDecimalAt<9>(value, text);
      break;
  }
  return end == nullptr ? "(none)" : std::string(text, static_cast<std::size_t>(end - text));
}

// The fast text is printf's, by either routine; only values whose scaled digits need more than
// 64 bits may be left to the caller.
void ExpectPrintf(double value, int precision) {
  const std::string fast = Fast(value, precision);
  ASSERT_EQ(fast, FastAt(value, precision)) << std::hexfloat << value << " precision " << precision;
  if (fast == "(none)") {
    ASSERT_GE(std::fabs(value) * std::pow(10.0, precision), 0x1p64 * (1 - 1e-15))
        << std::hexfloat << value << " precision " << precision;
    return;
  }
  ASSERT_EQ(Printf(value, precision), fast) << std::hexfloat << value << " precision " << precision;
}

// odd / 2^(p+1) lies exactly half way between two p-decimal numbers: printf
// rounds it to the even one, and so must the fast path. The neighbouring
// doubles are just off the tie.
TEST(FixedDecimalTest, ExactTiesRoundToEvenAndTheirNeighboursDoNot) {
  std::mt19937_64 random(5);
  for (int p = 0; p <= 9; ++p) {
    for (int i = 0; i < 2000; ++i) {
      const double odd = static_cast<double>(2 * (random() % 40000000) + 1);
      const double tie = std::ldexp(odd, -(p + 1));
      for (double value : {tie, -tie, std::nextafter(tie, 0.0), std::nextafter(tie, 1e300)}) {
        ExpectPrintf(value, p);
      }
    }
  }
}

TEST(FixedDecimalTest, EveryMagnitudeMatchesPrintf) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 200000; ++i) {
    // Every bit pattern of a finite double is equally likely to be drawn.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isfinite(value)) ExpectPrintf(value, static_cast<int>(random() % 10));
  }
  std::uniform_real_distribution<double> field(-2.0e8, 2.0e8);  // phases and ranges
  for (int i = 0; i < 200000; ++i) ExpectPrintf(field(random), static_cast<int>(i % 10));
}

TEST(FixedDecimalTest, EdgesOfTheFastPath) {
  const double denormal_min = std::numeric_limits<double>::denorm_min();
  for (int p = 0; p <= 9; ++p) {
    for (double value : {0.0, -0.0, denormal_min, -denormal_min, 1e-300, -4e-10, 0.5, 59.99999996,
                         4503599627370495.5, 9007199254740993.0, 18446744073.709551}) {
      ExpectPrintf(value, p);
    }
    // The largest value whose scaled digits fit in 64 bits, and the next one.
    const double limit = std::ldexp(1.0, 64) / std::pow(10.0, p);
    ExpectPrintf(std::nextafter(std::nextafter(limit, 0.0), 0.0), p);
    EXPECT_EQ("(none)", Fast(std::ldexp(1.0, 64) * 2.0, p));
  }
  for (double value : {std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_EQ("(none)", Fast(value, 3));
  }
  EXPECT_EQ("(none)", Fast(1.5, 10));
  EXPECT_EQ("(none)", Fast(1.5, -1));
}

}  // namespace
}  // namespace zodadoz
