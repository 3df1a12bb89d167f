// Text output of the lower-bound converter: a large buffer that numbers are
// formatted into by the fastest exact routines we have (integer arithmetic
// on the double's exact binary value, two digits per table lookup), written
// out in big blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zodadoz::bench {

class TextSink {
 public:
  explicit TextSink(std::FILE* file);
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;

  // A cursor with room for at least `size` bytes; hand it back to Commit.
  char* Reserve(std::size_t size) {
    if (used_ + size > kCapacity) Flush();
    return buffer_.get() + used_;
  }
  void Commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Writes what is buffered; false once any write has failed.
  bool Flush();

 private:
  static constexpr std::size_t kCapacity = 1 << 20;
  std::FILE* file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

namespace digits {

inline constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline constexpr std::uint64_t kPowersOfTen[20] = {1ull,
                                                   10ull,
                                                   100ull,
                                                   1000ull,
                                                   10000ull,
                                                   100000ull,
                                                   1000000ull,
                                                   10000000ull,
                                                   100000000ull,
                                                   1000000000ull,
                                                   10000000000ull,
                                                   100000000000ull,
                                                   1000000000000ull,
                                                   10000000000000ull,
                                                   100000000000000ull,
                                                   1000000000000000ull,
                                                   10000000000000000ull,
                                                   100000000000000000ull,
                                                   1000000000000000000ull,
                                                   10000000000000000000ull};

// Decimal digits of `value` (1 for 0), from its bit length.
inline int Length(std::uint64_t value) {
  value |= 1;
  const int guess = ((64 - __builtin_clzll(value)) * 1233) >> 12;
  return guess + 1 - (value < kPowersOfTen[guess] ? 1 : 0);
}

// Exactly `count` digits of `value`, leading zeros kept, ending at `end`.
inline void Backwards(std::uint64_t value, int count, char* end) {
  for (; count >= 2; count -= 2) {
    const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    end -= 2;
    std::memcpy(end, kPairs + pair, 2);
  }
  if (count == 1) end[-1] = static_cast<char>('0' + value % 10);
}

// Blanks, or the sign and then zeros, in front of a number of `length`
// characters (sign included) in a field of `width`.
inline char* Pad(char* out, bool negative, int length, int width, bool zero_pad) {
  const int fill = width > length ? width - length : 0;
  if (!zero_pad) {
    std::memset(out, ' ', static_cast<std::size_t>(fill));
    out += fill;
  }
  if (negative) *out++ = '-';
  if (zero_pad) {
    std::memset(out, '0', static_cast<std::size_t>(fill));
    out += fill;
  }
  return out;
}

// The finite value times 10^kPrecision rounded half to even, as printf
// rounds the exact binary value; false when it does not fit 64 bits.
template <int kPrecision>
bool Scaled(double value, bool* negative, std::uint64_t* scaled) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  *negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int shift = 1075 - (biased == 0 ? 1 : biased);  // value = m / 2^shift
  constexpr std::uint64_t kScale = kPowersOfTen[kPrecision];
  static_assert(kPrecision <= 9, "m × 10^precision stays below 2^83");
  if (shift <= 0) {
    if (shift < -11 || biased == 0x7FF) return false;
    const unsigned __int128 product = (static_cast<unsigned __int128>(m) << -shift) * kScale;
    if ((product >> 64) != 0) return false;
    *scaled = static_cast<std::uint64_t>(product);
    return true;
  }
  if (shift > 100) {  // below half of the last digit
    *scaled = 0;
    return true;
  }
  const unsigned __int128 product = static_cast<unsigned __int128>(m) * kScale;
  unsigned __int128 quotient = product >> shift;
  const unsigned __int128 remainder = product - (quotient << shift);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  quotient += remainder > half || (remainder == half && (quotient & 1) != 0);
  if ((quotient >> 64) != 0) return false;
  *scaled = static_cast<std::uint64_t>(quotient);
  return true;
}

}  // namespace digits

// "%*ld" and "%0*ld".
inline char* PutInt(char* out, long value, int width, bool zero_pad) {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int length = digits::Length(magnitude);
  out = digits::Pad(out, negative, length + (negative ? 1 : 0), width, zero_pad);
  digits::Backwards(magnitude, length, out + length);
  return out + length;
}

// "%*.*f" and "%0*.*f" of a value below 2^64 / 10^kPrecision; others through
// std::to_chars, which never happens for the values of a survey.
char* PutFixedSlow(char* out, double value, int width, int precision, bool zero_pad);
template <int kPrecision>
inline char* PutFixed(char* out, double value, int width, bool zero_pad) {
  bool negative;
  std::uint64_t scaled;
  if (!digits::Scaled<kPrecision>(value, &negative, &scaled)) {
    return PutFixedSlow(out, value, width, kPrecision, zero_pad);
  }
  constexpr std::uint64_t kScale = digits::kPowersOfTen[kPrecision];
  const std::uint64_t whole = scaled / kScale;
  const int whole_length = digits::Length(whole);
  const int length = (negative ? 1 : 0) + whole_length + (kPrecision > 0 ? 1 + kPrecision : 0);
  out = digits::Pad(out, negative, length, width, zero_pad);
  digits::Backwards(whole, whole_length, out + whole_length);
  out += whole_length;
  if constexpr (kPrecision > 0) {
    *out++ = '.';
    digits::Backwards(scaled % kScale, kPrecision, out + kPrecision);
    out += kPrecision;
  }
  return out;
}

inline char* PutBlanks(char* out, int count) {
  std::memset(out, ' ', static_cast<std::size_t>(count));
  return out + count;
}
inline char* PutText(char* out, const char* text, std::size_t size) {
  std::memcpy(out, text, size);
  return out + size;
}

// GPS week and seconds of week (no leap seconds) as a calendar date.
struct CalendarDate {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  double second;
};
CalendarDate GpsCalendar(std::uint32_t week, double seconds);

}  // namespace zodadoz::bench
