// RINEX values as Compact RINEX carries them: the integer of their printed
// digits (F14.3 -> thousandths), and back. Only the form that C's fixed-point
// format prints is read, since only that form comes back: right-aligned,
// a '-' for negative values, no leading zeros but the one before the point.
// The one exception is "-0.000", a value of zero that comes back as "0.000".
#pragma once

#include <cstdint>
#include <string_view>

namespace zodadoz::compression {

// The largest magnitude of an integer printed in a field of `width`
// characters: every digit but one place for the point (F14.3: 9999999999999).
constexpr std::int64_t LargestFixedPointInteger(int width) {
  std::int64_t largest = 1;
  for (int digit = 0; digit < width - 1; ++digit) largest *= 10;
  return largest - 1;
}

// Reads blanks, an optional '-', digits, a point and exactly `decimals`
// digits that end the text. False for anything else or an empty field.
bool ParseFixedPoint(std::string_view text, int decimals, std::int64_t* value);

// Writes `value` / 10^decimals right-aligned into `width` characters at
// `out`. False (nothing defined written) when it does not fit.
bool FormatFixedPoint(std::int64_t value, int decimals, int width, char* out);

}  // namespace zodadoz::compression
