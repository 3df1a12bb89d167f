// GPS time for the program: instants as whole milliseconds since the GPS
// epoch (1980-01-06 00:00:00), calendar dates in the GPS time scale (no leap
// seconds), and the text forms a surveyor types or reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zodadoz::calendar {

inline constexpr std::int64_t kSecondsPerWeek = 604800;
inline constexpr std::int64_t kMillisecondsPerWeek = kSecondsPerWeek * 1000;

// Milliseconds since the GPS epoch.
using GpsMillis = std::int64_t;

struct CalendarTime {
  int year = 1980;
  int month = 1;
  int day = 6;
  int hour = 0;
  int minute = 0;
  double second = 0.0;
};

GpsMillis WeekSecondsToMillis(std::int64_t week, double seconds);
CalendarTime MillisToCalendar(GpsMillis millis);
// Null for a date that does not exist or lies before the GPS epoch.
std::optional<GpsMillis> CalendarToMillis(const CalendarTime& calendar);

// The week and seconds of week of an instant.
std::int64_t MillisWeek(GpsMillis millis);
double MillisSecondsOfWeek(GpsMillis millis);

// "2026-03-01T00:00:00" (seconds may carry a fraction, the time may be left
// out, a blank may stand for the "T") or "WEEK:SECONDS" such as
// "2408:86400". Null when the text is neither.
std::optional<GpsMillis> ParseGpsTime(std::string_view text);

// "2026-03-01 00:00:00.000"
std::string FormatCalendar(GpsMillis millis);
// Calendar text of a week and seconds of week, to the second's fraction.
std::string FormatCalendar(std::int64_t week, double seconds);

}  // namespace zodadoz::calendar
