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

// The first step of FormatFixedDecimalAt: the value times 10^kPrecision,
// rounded half to even, and its sign, when the value's 53-bit significand
// times 10^kPrecision fits 64 bits and the value is normal and has a
// fraction bit (then one multiplication and one shift do it). False for
// every other value, which FormatFixedDecimal handles.
template <int kPrecision>
inline bool ScaleFixedDecimal(double value, bool* negative, std::uint64_t* scaled) {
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
    return false;
  }
  std::uint64_t result = product >> shift;
  const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  result += (remainder > half || (remainder == half && (result & 1) != 0)) ? 1 : 0;
  *negative = (bits >> 63) != 0;
  *scaled = result;
  return true;
}

// "%.*f" text of a value scaled by ScaleFixedDecimal, at `out`; returns the
// end. `whole_length` is DecimalLength(scaled / 10^kPrecision).
template <int kPrecision>
inline char* WriteScaledDecimal(bool negative, std::uint64_t scaled, int whole_length, char* out) {
  constexpr std::uint64_t kScale = kPowersOfTen[kPrecision];
  // printf keeps the sign of a negative value that rounds to zero.
  if (negative) *out++ = '-';
  WriteDigitsBackwards(scaled / kScale, whole_length, out + whole_length);
  out += whole_length;
  if constexpr (kPrecision > 0) {
    *out++ = '.';
    WriteDigitsBackwards(scaled % kScale, kPrecision, out + kPrecision);
    out += kPrecision;
  }
  return out;
}

// The same as FormatFixedDecimal for a precision known when compiling,
// quicker for the values the files hold most.
template <int kPrecision>
inline char* FormatFixedDecimalAt(double value, char* out) {
  bool negative;
  std::uint64_t scaled;
  if (!ScaleFixedDecimal<kPrecision>(value, &negative, &scaled)) {
    return FormatFixedDecimal(value, kPrecision, out);
  }
  const int whole_length = DecimalLength(scaled / kPowersOfTen[kPrecision]);
  return WriteScaledDecimal<kPrecision>(negative, scaled, whole_length, out);
}

}  // namespace zodadoz
