/*
 * Buffered text output and number formatting for the lower-bound converter: TextSink gathers text
 * in one large buffer and writes it out on Flush, PutFixedSlow covers the fixed-point values the
 * inline fast path declines, and GpsCalendar turns a GPS week and seconds of week into calendar
 * fields for epoch lines.
 */
#include "lower_bound_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "time/calendar.h"

namespace zodadoz::bench {

TextSink::TextSink(std::FILE* file) : file_(file), buffer_(new char[kCapacity]) {}

bool TextSink::Flush() {
  // The failed flag stays set after a failed write, and the buffer is emptied either way, so its
  // space is reused even when the data was lost.
  if (used_ > 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
  return !failed_;
}

namespace {

// Moves `length` characters at `text` to the right of a field of `width`,
// padding with blanks, or with zeros after the sign.
char* PadField(char* out, const char* text, std::size_t length, int width, bool zero_pad) {
  // A width of zero or below adds no padding, and text longer than the field is copied whole.
  const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t fill = field > length ? field - length : 0;
  // With zero padding, the sign goes first and the zeros after it: "-1.5" in a width of 6 becomes
  // "-001.5".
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

// Used for values that digits::Scaled rejects, such as infinities, NaN and magnitudes whose scaled
// value does not fit 64 bits.
char* PutFixedSlow(char* out, double value, int width, int precision, bool zero_pad) {
  char text[400];
  const std::to_chars_result r =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
  return PadField(out, text, static_cast<std::size_t>(r.ptr - text), width, zero_pad);
}

CalendarDate GpsCalendar(std::uint32_t week, double seconds) {
  // Floor keeps day_seconds within 0 to 86400 even for negative seconds: week 2000 and 90061.5 s
  // give whole_days 1 and day count epoch + 14001, then 3661.5 s into the day becomes 01:01:01.5.
  const double whole_days = std::floor(seconds / 86400.0);
  const double day_seconds = seconds - whole_days * 86400.0;
  const CivilDate civil = DateFromDayCount(kGpsEpochDayCount + static_cast<std::int64_t>(week) * 7 +
                                           static_cast<std::int64_t>(whole_days));
  CalendarDate date{};
  date.year = static_cast<int>(civil.year);
  date.month = civil.month;
  date.day = civil.day;
  const int whole_seconds = static_cast<int>(day_seconds);
  date.hour = whole_seconds / 3600;
  date.minute = whole_seconds / 60 % 60;
  date.second = day_seconds - (date.hour * 3600 + date.minute * 60);
  return date;
}

}  // namespace zodadoz::bench
