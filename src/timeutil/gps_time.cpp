#include "timeutil/gps_time.h"

#include <climits>
#include <cmath>
#include <ctime>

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

bool IsLeapYear(int year) { return year % 400 == 0 || (year % 100 != 0 && year % 4 == 0); }

int MonthLength(int year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kLengths[month - 1];
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The civil date of a count of days since 0000-03-01 in the proleptic
// Gregorian calendar, by whole 400-year cycles: the same date the year and
// month walk of day numbers finds, without a loop per year.
CivilDate DateFromDays(std::int64_t days) {
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
  CivilDate date;
  date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

// Days from 0000-03-01 to 1980-01-01.
constexpr std::int64_t kDaysTo1980 = 723120;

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
  const CivilDate date = DateFromDays(kDaysTo1980 + day_number - 1);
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
