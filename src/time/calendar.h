// The proleptic Gregorian calendar as day counts: one place for the date of
// a day number and the day number of a date.
#pragma once

#include <cstdint>

namespace zodadoz {

struct CivilDate {
  std::int64_t year;
  int month;  // 1..12
  int day;    // 1..31
};

// Days since 1970-01-01 of the start of the GPS time scale, 1980-01-06.
inline constexpr std::int64_t kGpsEpochDayCount = 3657;

// The date of a count of days since 1970-01-01 (negative before it), by
// whole 400-year cycles: no loop per year, any count an int64 holds within
// a few years of its limits.
CivilDate DateFromDayCount(std::int64_t days);

// The count of days since 1970-01-01 of a date whose day and month are in
// range.
std::int64_t DayCountFromDate(std::int64_t year, int month, int day);

bool IsLeapYear(std::int64_t year);

// Days in the month (1..12) of the year.
int MonthLength(std::int64_t year, int month);

}  // namespace zodadoz
