/*
 * Formats figures with snprintf at fixed decimals and turns GPS seconds into calendar text.
 */
#include "quality/number_text.h"

#include <cmath>
#include <cstdio>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::quality {

std::string Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return "null";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // A negative value that rounds to zero prints as zero.
  std::string s = text;
  // When only signs, zeros and a point are left, the value rounded to zero: −0.0004 at three
  // decimals prints -0.000 and returns 0.000.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) return s.substr(1);
  return s;
}

std::string FixedOrNull(const std::optional<double>& value, int decimals) {
  return value ? Fixed(*value, decimals) : "null";
}

std::string GpsTimeText(double seconds) {
  // Seconds are rounded to the nearest millisecond.
  return calendar::FormatCalendar(static_cast<calendar::GpsMillis>(std::llround(seconds * 1000.0)));
}

}  // namespace zodadoz::quality
