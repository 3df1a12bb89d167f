// GPS time (week and seconds of week) and the calendar. Calendar values stay
// in the GPS time scale: no leap seconds are applied.
#pragma once

#include <cstdint>

namespace zodadoz {

struct CalendarTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  double second;    // fraction kept
  int day_of_week;  // 0 = Sunday
  int day_of_year;  // 1..366; 0 when not set
};

// Sets year, month, day, day_of_week, hour, minute and second. Weeks count
// from 1980-01-06; any week a file can carry (0..2^32-1 after correction) is
// converted without overflow.
void GpsTimeToCalendar(std::int64_t week, double seconds, CalendarTime* calendar);

// Sets day_of_year (0 for an invalid date).
void CalendarDayOfYear(int year, int month, int day, CalendarTime* calendar);

// The system clock in UTC, whole seconds.
void CurrentUtcTime(CalendarTime* calendar);

// The receiver counts weeks modulo 1024: every writer that prints a date
// takes a week below 1050 as the week 1024 later.
inline std::int64_t CorrectGpsWeek(std::int64_t week) { return week < 1050 ? week + 1024 : week; }

inline constexpr double kSecondsPerWeek = 604800.0;

}  // namespace zodadoz
