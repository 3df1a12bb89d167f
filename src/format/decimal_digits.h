// Decimal digits of unsigned integers, two per table lookup: the integer
// routine under every number the files print.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zodadoz {

// 10^0 to 10^19, every power of ten below 2^64.
constexpr std::array<std::uint64_t, 20> MakePowersOfTen() {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}

inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = MakePowersOfTen();

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `digits` decimal digits of `value` (with leading zeros),
// right to left from `end`: eight at a time as two halves of four that do
// not wait for each other, then two at a time.
inline void WriteDigitsBackwards(std::uint64_t value, int digits, char* end) {
  for (; digits >= 8; digits -= 8) {
    const auto eight = static_cast<std::uint32_t>(value % 100000000);
    value /= 100000000;
    const std::uint32_t high = eight / 10000;
    const std::uint32_t low = eight % 10000;
    end -= 8;
    std::memcpy(end, kDigitPairs + (high / 100) * 2, 2);
    std::memcpy(end + 2, kDigitPairs + (high % 100) * 2, 2);
    std::memcpy(end + 4, kDigitPairs + (low / 100) * 2, 2);
    std::memcpy(end + 6, kDigitPairs + (low % 100) * 2, 2);
  }
  for (; digits >= 2; digits -= 2) {
    const std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + pair, 2);
  }
  if (digits == 1) *--end = static_cast<char>('0' + value % 10);
}

// Number of decimal digits of `value` (1 for 0): from the bit length, as
// log10(2) ~ 1233 / 4096, corrected by one comparison.
inline int DecimalLength(std::uint64_t value) {
  value |= 1;  // 0 has one digit, like 1
  const int bits = 64 - __builtin_clzll(value);
  const int guess = (bits * 1233) >> 12;
  return guess + 1 - (value < kPowersOfTen[guess] ? 1 : 0);
}

}  // namespace zodadoz
