#include "fixed_point_text.h"

#include <cstring>

namespace zodadoz::compression {

bool ParseFixedPoint(std::string_view text, int decimals, std::int64_t* value) {
  // Up to 18 digits cannot overflow 64 bits; no RINEX field holds more.
  constexpr std::size_t kLongest = 19;
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (n - i > kLongest) return false;
  const bool negative = i < n && text[i] == '-';
  if (negative) ++i;
  auto digit = [&](std::size_t at) { return static_cast<unsigned>(text[at] - '0'); };
  const std::size_t first = i;
  std::int64_t number = 0;
  while (i < n && digit(i) < 10) number = number * 10 + digit(i++);
  // One whole digit at least, and no leading zero: "0.500", "12.000".
  if (i == first || (i - first > 1 && text[first] == '0')) return false;
  if (i == n || text[i] != '.' || n - i - 1 != static_cast<std::size_t>(decimals)) return false;
  for (++i; i < n; ++i) {
    if (digit(i) >= 10) return false;
    number = number * 10 + digit(i);
  }
  *value = negative ? -number : number;
  return true;
}

bool FormatFixedPoint(std::int64_t value, int decimals, int width, char* out) {
  const bool negative = value < 0;
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Written from the right: the decimals, the point, at least one whole
  // digit ("0.500"), the sign, blanks.
  char* p = out + width;
  for (int place = 0; place < decimals; ++place) {
    if (p == out) return false;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (p == out) return false;
  *--p = '.';
  do {
    if (p == out) return false;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) {
    if (p == out) return false;
    *--p = '-';
  }
  std::memset(out, ' ', static_cast<std::size_t>(p - out));
  return true;
}

}  // namespace zodadoz::compression
