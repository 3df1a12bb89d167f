#include "lower_bound_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace zodadoz::bench {

TextSink::TextSink(std::FILE* file) : file_(file), buffer_(new char[kCapacity]) {}

bool TextSink::Flush() {
  if (used_ > 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

namespace {

// Moves `length` characters at `text` to the right of a field of `width`,
// padding with blanks, or with zeros after the sign.
char* PadField(char* out, const char* text, std::size_t length, int width, bool zero_pad) {
  const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t fill = field > length ? field - length : 0;
  if (zero_pad && fill > 0 && text[0] == '-') {
    *out++ = '-';
    ++text;
    --length;
  }
  std::memset(out, zero_pad ? '0' : ' ', fill);
  out += fill;
  std::memcpy(out, text, length);
  return out + length;
}

}  // namespace

char* PutInt(char* out, long value, int width, bool zero_pad) {
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  return PadField(out, digits, static_cast<std::size_t>(r.ptr - digits), width, zero_pad);
}

char* PutFixed(char* out, double value, int width, int precision, bool zero_pad) {
  char digits[64];
  const std::to_chars_result r =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
  return PadField(out, digits, static_cast<std::size_t>(r.ptr - digits), width, zero_pad);
}

char* PutBlanks(char* out, int count) {
  std::memset(out, ' ', static_cast<std::size_t>(count));
  return out + count;
}

char* PutText(char* out, const char* text, std::size_t size) {
  std::memcpy(out, text, size);
  return out + size;
}

CalendarDate GpsCalendar(std::uint32_t week, double seconds) {
  const double whole_days = std::floor(seconds / 86400.0);
  const double day_seconds = seconds - whole_days * 86400.0;
  // Days from 1970-01-01; the GPS time scale starts on 1980-01-06.
  long days = 3657 + static_cast<long>(week) * 7 + static_cast<long>(whole_days);
  // Civil date from a day count (proleptic Gregorian calendar).
  days += 719468;
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long day_of_era = days - era * 146097;
  const long year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long month_index = (5 * day_of_year + 2) / 153;
  CalendarDate date{};
  date.day = static_cast<int>(day_of_year - (153 * month_index + 2) / 5 + 1);
  date.month = static_cast<int>(month_index < 10 ? month_index + 3 : month_index - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  const int whole_seconds = static_cast<int>(day_seconds);
  date.hour = whole_seconds / 3600;
  date.minute = whole_seconds / 60 % 60;
  date.second = day_seconds - (date.hour * 3600 + date.minute * 60);
  return date;
}

}  // namespace zodadoz::bench
