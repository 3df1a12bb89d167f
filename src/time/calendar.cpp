/*
 * Converts between day counts since 1970-01-01 and proleptic Gregorian dates with closed-form
 * arithmetic over 400-year eras, in years that begin on March 1st. Leap-year and month-length
 * helpers serve callers that validate dates.
 */
#include "time/calendar.h"

namespace zodadoz {

namespace {

// Days from 0000-03-01 to 1970-01-01: the cycles below start on a March 1st,
// so that the leap day ends a year.
constexpr std::int64_t kDaysFromMarchYear0 = 719468;
constexpr std::int64_t kDaysPer400Years = 146097;

}  // namespace

CivilDate DateFromDayCount(std::int64_t days) {
  days += kDaysFromMarchYear0;
  // Floor division, so negative counts fall in the era before: days -1 gives era -1.
  const std::int64_t era = (days >= 0 ? days : days - (kDaysPer400Years - 1)) / kDaysPer400Years;
  const std::int64_t day_of_era = days - era * kDaysPer400Years;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Month lengths from March repeat in a 153-day, five-month pattern: day_of_year 306 gives
  // 1532/153 = 10, January, day 1.
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
  CivilDate date;
  date.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  date.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  date.year = year_of_era + era * 400 + (date.month <= 2 ? 1 : 0);
  return date;
}

std::int64_t DayCountFromDate(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * kDaysPer400Years + day_of_era - kDaysFromMarchYear0;
}

bool IsLeapYear(std::int64_t year) { return year % 400 == 0 || (year % 100 != 0 && year % 4 == 0); }

int MonthLength(std::int64_t year, int month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // month must lie in 1..12; it is not checked here.
  return kLengths[month - 1];
}

}  // namespace zodadoz
