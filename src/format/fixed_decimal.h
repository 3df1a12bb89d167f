// "%.*f" of a double without printf or std::to_chars for the precisions the
// files use: the exact binary value is multiplied by the power of ten in
// integer arithmetic and rounded half to even, which is what printf does in
// the default rounding mode, so the digits are exactly printf's.
#pragma once

#include <cstdint>
#include <cstring>

#include "format/decimal_digits.h"

namespace zodadoz {

// Room `FormatFixedDecimal` needs at `out`.
inline constexpr int kFixedDecimalRoom = 32;

// Writes "%.*f" of `value` with `precision` 0 to 9 at `out` and returns the
// end of the text. Returns nullptr, writing nothing useful, for what it does
// not handle: other precisions, values that are not finite, and values of
// 2^64 / 10^precision and more; the caller formats those another way.
char* FormatFixedDecimal(double value, int precision, char* out);

// The same for a precision known when compiling, quicker for the values the
// files hold most: when the value's 53-bit significand times 10^precision
// fits 64 bits and the value has a fraction, the scaling and the rounding
// half to even take one multiplication and one shift; everything else goes
// to FormatFixedDecimal.
template <int kPrecision>
inline char* FormatFixedDecimalAt(double value, char* out) {
  static_assert(kPrecision >= 0 && kPrecision <= 9);
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased_exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const int shift = 1075 - biased_exponent;  // value = significand / 2^shift
  constexpr std::uint64_t kScale = kPowersOfTen[kPrecision];
  const std::uint64_t significand =
      (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  std::uint64_t product;
  if (biased_exponent == 0 || shift <= 0 || shift >= 64 ||
      __builtin_mul_overflow(significand, kScale, &product)) {
    return FormatFixedDecimal(value, kPrecision, out);
  }
  std::uint64_t scaled = product >> shift;
  const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  scaled += (remainder > half || (remainder == half && (scaled & 1) != 0)) ? 1 : 0;
  const std::uint64_t whole = scaled / kScale;
  // printf keeps the sign of a negative value that rounds to zero.
  if ((bits >> 63) != 0) *out++ = '-';
  const int whole_length = DecimalLength(whole);
  WriteDigitsBackwards(whole, whole_length, out + whole_length);
  out += whole_length;
  if constexpr (kPrecision > 0) {
    *out++ = '.';
    WriteDigitsBackwards(scaled % kScale, kPrecision, out + kPrecision);
    out += kPrecision;
  }
  return out;
}

}  // namespace zodadoz
