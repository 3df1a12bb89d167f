// The lower bound's own CRC and digits must be exact, or its time would be
// that of less work: the CRC against the library's and zlib's (related by a
// fixed transform), the numbers against printf.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "codec/crc32.h"
#include "lower_bound_crc.h"
#include "lower_bound_format.h"

namespace zodadoz::bench {
namespace {

// The lengths sit either side of multiples of 8, 16 and 32, plus zero and the whole buffer, so any
// code that consumes bytes in chunks meets every kind of leftover count.
TEST(LowerBoundCrcTest, EqualsTheLibrarysAndZlibsInvertedFromAllOnes) {
  const LowerBoundCrc32 crc;
  std::mt19937 random(7);
  std::vector<std::uint8_t> bytes(2100);
  for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
  for (std::size_t length : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 156, 440, 2048, 2100}) {
    const std::uint32_t ours = crc(bytes.data(), length);
    EXPECT_EQ(ours, codec::BlockCrc32(length, bytes.data())) << length;
    // zlib inverts its seed on entry and its result on exit. Seeding with all ones and inverting
    // the result therefore gives the plain register run from zero with no final inversion.
    const auto from_zlib =
        static_cast<std::uint32_t>(~crc32(0xFFFFFFFFul, bytes.data(), static_cast<uInt>(length)));
    EXPECT_EQ(ours, from_zlib) << length;
  }
}

std::string Printf(const char* format, int width, double value) {
  // With precision 7, DBL_MAX under %f needs about 318 characters (309 digits, sign, point and
  // decimals), so 512 bytes always fits.
  char text[512];
  std::snprintf(text, sizeof text, format, width, value);
  return text;
}

// For kPrecision 3 this builds "%*.3f" and "%0*.3f" and tries each at width 0 and width 14.
// PutFixed's return value is used as the length of its output.
template <int kPrecision>
void ExpectFixedAsPrintf(double value) {
  char text[512];
  for (int width : {0, 14}) {
    for (bool zero_pad : {false, true}) {
      const std::string format =
          std::string(zero_pad ? "%0*." : "%*.") + std::to_string(kPrecision) + "f";
      const std::string got(text, PutFixed<kPrecision>(text, value, width, zero_pad));
      ASSERT_EQ(got, Printf(format.c_str(), width, value)) << value;
    }
  }
}

TEST(LowerBoundDigitsTest, FixedEqualsPrintfOnTiesEdgesAndSurveyValues) {
  // The cases cover ties at the last kept digit, where printf rounds the exact binary value, and
  // negative zero, which printf writes with its sign. They also cover a subnormal, values above
  // the int64 range (1.8e19) and the uint64 range (2e30), and the largest double.
  const double cases[] = {0.0,
                          -0.0,
                          0.0005,
                          0.0015,
                          0.0025,
                          -0.0005,
                          2.5e-8,
                          0.05,
                          0.25,
                          9.9995,
                          1e-300,
                          4.9e-324,
                          123456789.0125,
                          -987654.3215,
                          1.8e19,
                          2e30,
                          std::numeric_limits<double>::max()};
  for (double value : cases) {
    ExpectFixedAsPrintf<1>(value);
    ExpectFixedAsPrintf<3>(value);
    ExpectFixedAsPrintf<7>(value);
  }
  std::mt19937_64 random(11);
  // fmod keeps the sign, so the one- and seven-place checks also see negative values below 60 in
  // magnitude.
  std::uniform_real_distribution<double> range(-3e8, 3e8);
  for (int i = 0; i < 20000; ++i) {
    const double value = range(random);
    ExpectFixedAsPrintf<3>(value);
    ExpectFixedAsPrintf<7>(std::fmod(value, 60.0));
    ExpectFixedAsPrintf<1>(std::fmod(value, 60.0));
  }
}

TEST(LowerBoundDigitsTest, IntEqualsPrintf) {
  // The last value is the most negative 64-bit long, written as a subtraction because its
  // magnitude fits no long literal. Widths 2 and 4 are narrower than most values, while 22 is
  // wider than any.
  for (long value : {0L, 7L, -7L, 42L, -42L, 2026L, 1234567890123L, -9223372036854775807L - 1}) {
    for (int width : {0, 2, 4, 22}) {
      char text[64];
      char expected[64];
      std::snprintf(expected, sizeof expected, "%*ld", width, value);
      EXPECT_EQ(std::string(text, PutInt(text, value, width, false)), expected);
      // With zero padding, printf puts the zeros after the minus sign, and PutInt must do the
      // same.
      std::snprintf(expected, sizeof expected, "%0*ld", width, value);
      EXPECT_EQ(std::string(text, PutInt(text, value, width, true)), expected);
    }
  }
}

}  // namespace
}  // namespace zodadoz::bench
