#include "time/gps_time.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "time/calendar.h"

namespace zodadoz {

namespace {

// Multiplying by the nearest doubles to these reciprocals, not dividing, is
// what the time fields have always been computed with; near the boundaries
// the two can differ, so the constants stay.
constexpr double kPerDay = 1.0 / 86400.0;
constexpr double kPerHour = 1.0 / 3600.0;
constexpr double kPerMinute = 1.0 / 60.0;

// The last year the calendar search tries; later dates leave the date alone.
constexpr std::int64_t kLastYear = 268435454;
// Far enough past kLastYear that any later week gives up without arithmetic
// that could overflow.
constexpr std::int64_t kWeekLimit = std::int64_t{1} << 40;

// floor(x) as an int. Values an int cannot hold (NaN included) give INT_MIN,
// as the x86 conversion instruction does, instead of undefined behaviour.
int FloorToInt(double x) {
  const double f = std::floor(x);
  if (!(f >= static_cast<double>(INT_MIN) && f < -static_cast<double>(INT_MIN))) return INT_MIN;
  return static_cast<int>(f);
}

int ClampToInt(std::int64_t value) {
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

// Days since 1970-01-01 of 1980-01-01, day 1 of the count below.
constexpr std::int64_t kDayCountOf1980 = kGpsEpochDayCount - 5;

}  // namespace

void GpsTimeToCalendar(std::int64_t week, double seconds, CalendarTime* calendar) {
  calendar->day_of_week = FloorToInt(seconds * kPerDay);
  calendar->hour = FloorToInt(std::fmod(seconds, 86400.0) * kPerHour);
  calendar->minute = FloorToInt(std::fmod(seconds, 3600.0) * kPerMinute);
  calendar->second = std::fmod(seconds, 60.0);

  if (week > kWeekLimit) return;  // far past the last year searched
  if (week < -kWeekLimit) week = -kWeekLimit;
  // Day 1 is 1980-01-01, so week 0 begins on day 6, a Sunday.
  const std::int64_t day_number = 7 * week + calendar->day_of_week + 6;
  if (day_number < 1) {
    // Nothing precedes 1980 in the search: the first month takes the number.
    calendar->year = 1980;
    calendar->month = 1;
    calendar->day = ClampToInt(day_number);
    return;
  }
  const CivilDate date = DateFromDayCount(kDayCountOf1980 + day_number - 1);
  if (date.year > kLastYear) return;
  calendar->year = static_cast<int>(date.year);
  calendar->month = date.month;
  calendar->day = date.day;
}

void CalendarDayOfYear(int year, int month, int day, CalendarTime* calendar) {
  calendar->day_of_year = 0;
  if (month < 1 || month > 12 || day < 1 || day > MonthLength(year, month)) return;
  int total = day;
  for (int m = 1; m < month; ++m) total += MonthLength(year, m);
  calendar->day_of_year = total;
}

void CurrentUtcTime(CalendarTime* calendar) {
  const std::time_t now = std::time(nullptr);
  std::tm broken_down{};
  if (gmtime_r(&now, &broken_down) == nullptr) return;
  calendar->year = broken_down.tm_year + 1900;
  calendar->month = broken_down.tm_mon + 1;
  calendar->day = broken_down.tm_mday;
  calendar->day_of_week = broken_down.tm_wday;
  calendar->hour = broken_down.tm_hour;
  calendar->minute = broken_down.tm_min;
  calendar->second = static_cast<double>(broken_down.tm_sec);
}

}  // namespace zodadoz
