/*
 * Checks that DateFromDayCount and DayCountFromDate agree with fixed dates and invert each other,
 * counting day 0 as 1970-01-01. A second test walks two million consecutive days and requires
 * every date to follow the one before it.
 */
#include "time/calendar.h"

#include <gtest/gtest.h>

namespace zodadoz {
namespace {

TEST(CalendarTest, KnownDays) {
  // The cases cover negative counts, the proleptic year 0 (a leap year, so -719469 is 0-02-29),
  // the 2000 leap day and 9999-12-31.
  struct Case {
    std::int64_t days;
    std::int64_t year;
    int month, day;
  } cases[] = {
      {0, 1970, 1, 1},       {-1, 1969, 12, 31},  {kGpsEpochDayCount, 1980, 1, 6},
      {11016, 2000, 2, 29},  {11017, 2000, 3, 1}, {-141714, 1582, 1, 1},
      {-719468, 0, 3, 1},    {-719469, 0, 2, 29}, {2932896, 9999, 12, 31},
      {18992, 2021, 12, 31},
  };
  for (const Case& c : cases) {
    const CivilDate date = DateFromDayCount(c.days);
    EXPECT_EQ(date.year, c.year) << c.days;
    EXPECT_EQ(date.month, c.month) << c.days;
    EXPECT_EQ(date.day, c.day) << c.days;
    // Each case is also checked in the other direction.
    EXPECT_EQ(DayCountFromDate(c.year, c.month, c.day), c.days);
  }
}

// Day by day across many 400-year cycles, both ways: every date follows the
// one before by one day.
TEST(CalendarTest, ConsecutiveDaysAreConsecutiveDates) {
  // Days -1000000 to 999999 span about 13.7 cycles of 146097 days, so every kind of leap-year
  // boundary is crossed.
  CivilDate previous = DateFromDayCount(-1000000);
  for (std::int64_t days = -999999; days < 1000000; ++days) {
    const CivilDate date = DateFromDayCount(days);
    const bool next_day =
        date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    // A month may end only on MonthLength's last day, so February must end on the 29th in leap
    // years and on the 28th otherwise.
    const bool next_month = date.year == previous.year && date.month == previous.month + 1 &&
                            date.day == 1 &&
                            previous.day == MonthLength(previous.year, previous.month);
    const bool next_year = date.year == previous.year + 1 && date.month == 1 && date.day == 1 &&
                           previous.month == 12 && previous.day == 31;
    ASSERT_TRUE(next_day || next_month || next_year) << days;
    ASSERT_EQ(DayCountFromDate(date.year, date.month, date.day), days);
    previous = date;
  }
}

}  // namespace
}  // namespace zodadoz
