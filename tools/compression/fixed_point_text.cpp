#include "fixed_point_text.h"

#include <cstring>

namespace zodadoz::compression {

std::int64_t LargestFixedPointInteger(int width) {
  std::int64_t largest = 1;
  for (int digit = 0; digit < width - 1; ++digit) largest *= 10;
  return largest - 1;
}

bool ParseFixedPoint(std::string_view text, int decimals, std::int64_t* value) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // 18 digits cannot overflow 64 bits; no RINEX field holds more.
  constexpr int kMostDigits = 18;
  std::int64_t number = 0;
  int digits = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    number = number * 10 + (text[i++] - '0');
    if (++digits > kMostDigits) return false;
  }
  if (i == n || text[i] != '.') return false;
  ++i;
  for (int place = 0; place < decimals; ++place, ++i) {
    if (i == n || text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
    if (++digits > kMostDigits) return false;
  }
  while (i < n && text[i] == ' ') ++i;
  if (i != n) return false;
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
