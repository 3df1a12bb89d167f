#include "format/rounding.h"

#include <array>
#include <cmath>

namespace zodadoz {

namespace {

constexpr int kLowestCached = -20;
constexpr int kHighestCached = 20;

// std::pow(10, e) for the exponents the writers round to, computed once by
// std::pow itself so that every product is bit for bit what it was; the
// writers round several times per epoch.
constexpr std::size_t kCachedCount = kHighestCached - kLowestCached + 1;
using PowerTable = std::array<double, kCachedCount>;

PowerTable MakePowerTable() {
  PowerTable table{};
  for (std::size_t i = 0; i < kCachedCount; ++i) {
    table[i] = std::pow(10.0, kLowestCached + static_cast<int>(i));
  }
  return table;
}

double PowerOfTen(long long exponent) {
  static const PowerTable table = MakePowerTable();
  if (exponent < kLowestCached || exponent > kHighestCached) {
    return std::pow(10.0, static_cast<double>(exponent));
  }
  return table.at(static_cast<std::size_t>(exponent - kLowestCached));
}

}  // namespace

// Scaled, shifted by a half and floored: the printed files depend on exactly
// this arithmetic, including its rounding of values just below a half.
double RoundToPowerOfTen(double value, int exponent) {
  const long long e = exponent;
  return std::floor(PowerOfTen(-e) * value + 0.5) * PowerOfTen(e);
}

}  // namespace zodadoz
