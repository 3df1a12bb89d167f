/*
 * Checks GpsTimeToCalendar against fixed dates and against WalkCalendar, a reference that adds up
 * year and month lengths and compares ratios in double. Further cases cover week numbers beyond 32
 * bits, the last year the search reaches and extreme arguments. The file also tests
 * CalendarDayOfYear, CurrentUtcTime and CorrectGpsWeek.
 */
#include "time/gps_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace zodadoz {
namespace {

// Gregorian rule: 2000 is a leap year, 2100 is not.
bool Leap(std::int64_t year) { return year % 400 == 0 || (year % 100 != 0 && year % 4 == 0); }

// The day-number walk the calendar has always been defined by: years and
// then months are added up until the day number divided by the running total
// is no longer above 1.0, compared in double.
void WalkCalendar(std::int64_t week, double seconds, CalendarTime* c) {
  // Seconds beyond one week give a day of week above 6, which then carries into the day number n.
  c->day_of_week = static_cast<int>(std::floor(seconds * (1.0 / 86400.0)));
  c->hour = static_cast<int>(std::floor(std::fmod(seconds, 86400.0) * (1.0 / 3600.0)));
  c->minute = static_cast<int>(std::floor(std::fmod(seconds, 3600.0) * (1.0 / 60.0)));
  c->second = std::fmod(seconds, 60.0);
  // n counts 1980-01-01 as day 1: week 0, day 0 gives n = 6, which is 1980-01-06.
  const std::int64_t n = 7 * week + c->day_of_week + 6;
  std::int64_t total = 0;
  // Past year 268435454 the loop ends without touching the date fields.
  for (std::int64_t year = 1980; year <= 268435454; ++year) {
    const std::int64_t before = total;
    total += Leap(year) ? 366 : 365;
    if (static_cast<double>(n) / static_cast<double>(total) > 1.0) continue;
    c->year = static_cast<int>(year);
    // A ratio of exactly 1.0 means n is the year's last day; for example, n = 366 in 1980 gives
    // December 31.
    if (static_cast<double>(n) / static_cast<double>(total) == 1.0) {
      c->month = 12;
      c->day = 31;
      return;
    }
    const std::int64_t day_of_year = n - before;
    const int lengths[12] = {31, Leap(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t months = 0;
    for (int m = 0; m < 12; ++m) {
      const std::int64_t previous = months;
      months += lengths[m];
      const double ratio = static_cast<double>(day_of_year) / static_cast<double>(months);
      if (ratio > 1.0) continue;
      c->month = m + 1;
      // The day is 1-based within the month: in 2000, day_of_year 60 meets the running total 31 +
      // 29 = 60 exactly, which gives February 29.
      c->day = static_cast<int>(ratio == 1.0 ? lengths[m] : day_of_year - previous);
      return;
    }
  }
}

void ExpectSameCalendar(std::int64_t week, double seconds) {
  CalendarTime expected{};
  CalendarTime actual{};
  WalkCalendar(week, seconds, &expected);
  GpsTimeToCalendar(week, seconds, &actual);
  ASSERT_EQ(expected.year, actual.year) << week << " " << seconds;
  ASSERT_EQ(expected.month, actual.month) << week << " " << seconds;
  ASSERT_EQ(expected.day, actual.day) << week << " " << seconds;
  ASSERT_EQ(expected.day_of_week, actual.day_of_week) << week << " " << seconds;
  ASSERT_EQ(expected.hour, actual.hour) << week << " " << seconds;
  ASSERT_EQ(expected.minute, actual.minute) << week << " " << seconds;
  // The second is compared exactly, so both computations must produce the same double.
  ASSERT_EQ(expected.second, actual.second) << week << " " << seconds;
}

TEST(GpsTimeToCalendar, KnownDates) {
  struct Case {
    std::int64_t week;
    double seconds;
    int year, month, day, hour, minute;
    double second;
    int day_of_week;
  };
  const Case cases[] = {
      {0, 0.0, 1980, 1, 6, 0, 0, 0.0, 0},
      {1023, 604799.0, 1999, 8, 21, 23, 59, 59.0, 6},
      {1024, 0.0, 1999, 8, 22, 0, 0, 0.0, 0},
      {51, 259200.0, 1980, 12, 31, 0, 0, 0.0, 3},  // last day of a leap year
      {1773, 86399.5, 2013, 12, 29, 23, 59, 59.5, 0},
      {1051, 172800.0, 2000, 2, 29, 0, 0, 0.0, 2},  // 2000 is a leap year
      {6269, 86400.0, 2100, 3, 1, 0, 0, 0.0, 1},    // 2100 is not
      {6269, 0.0, 2100, 2, 28, 0, 0, 0.0, 0},
      {2047, 345600.0, 2019, 4, 4, 0, 0, 0.0, 4},
  };
  for (const Case& c : cases) {
    CalendarTime t{};
    GpsTimeToCalendar(c.week, c.seconds, &t);
    EXPECT_EQ(c.year, t.year) << c.week;
    EXPECT_EQ(c.month, t.month) << c.week;
    EXPECT_EQ(c.day, t.day) << c.week;
    EXPECT_EQ(c.hour, t.hour) << c.week;
    EXPECT_EQ(c.minute, t.minute) << c.week;
    EXPECT_EQ(c.second, t.second) << c.week;
    EXPECT_EQ(c.day_of_week, t.day_of_week) << c.week;
  }
}

TEST(GpsTimeToCalendar, MatchesTheDayNumberWalkForEveryWeek) {
  // The seconds cover the start of a week, midweek, a value just below the next day, and a
  // fraction before the week ends.
  const double seconds[] = {0.0, 259200.0, 431999.9999999, 604799.75};
  // 66560 weeks, about 1276 years, are each checked at four times of week.
  for (std::int64_t week = 0; week <= 66559; ++week) {
    for (double s : seconds) ExpectSameCalendar(week, s);
  }
}

TEST(GpsTimeToCalendar, MatchesTheWalkForWeeksAFileCanCarry) {
  // Week numbers at 2^31 and beyond 2^32 must still match the walk.
  ExpectSameCalendar(std::int64_t{1} << 31, 0.0);
  ExpectSameCalendar((std::int64_t{1} << 32) - 1 + 1024, 604799.0);
  ExpectSameCalendar((std::int64_t{1} << 32) + 2100, 86400.0);
}

// Days from 1980-01-01 to the end of `year`.
std::int64_t DaysThrough(std::int64_t year) {
  // Leap days through year y; DaysThrough(1980) = 365 + 480 - 479 = 366.
  auto leaps_up_to = [](std::int64_t y) { return y / 4 - y / 100 + y / 400; };
  return 365 * (year - 1979) + leaps_up_to(year) - leaps_up_to(1979);
}

TEST(GpsTimeToCalendar, StopsAfterTheLastSearchedYear) {
  const std::int64_t last_day = DaysThrough(268435454);
  for (std::int64_t n : {last_day, last_day + 1}) {
    // The shift of 6 undoes the offset in n; the time of day then adds 3661 s, which is 1 h 1 min
    // 1 s.
    const std::int64_t week = (n - 6) / 7;
    const double seconds = static_cast<double>(n - 6 - 7 * week) * 86400.0 + 3661.0;
    CalendarTime t{};
    t.year = -1;
    t.month = -2;
    t.day = -3;
    GpsTimeToCalendar(week, seconds, &t);
    if (n == last_day) {
      EXPECT_EQ(268435454, t.year);
      EXPECT_EQ(12, t.month);
      EXPECT_EQ(31, t.day);
    } else {
      // Only the time of day is filled in for a day past the searched range.
      EXPECT_EQ(-1, t.year);  // the date is left as it was
      EXPECT_EQ(-2, t.month);
      EXPECT_EQ(-3, t.day);
    }
    EXPECT_EQ(1, t.hour);
    EXPECT_EQ(1, t.minute);
  }
}

TEST(GpsTimeToCalendar, ArgumentsNoCallerPassesStayDefined) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // These arguments only need to return; the results are not checked.
  const std::int64_t weeks[] = {std::numeric_limits<std::int64_t>::min(), -1,
                                std::numeric_limits<std::int64_t>::max()};
  for (std::int64_t week : weeks) {
    for (double s : {-1.0e9, nan, 1.0e300, 0.0}) {
      CalendarTime t{};
      GpsTimeToCalendar(week, s, &t);  // no overflow, no hang (checked by the sanitizers)
    }
  }
  CalendarTime t{};
  // Minus one day makes the day of week -1, so n = 5, which is 1980-01-05.
  GpsTimeToCalendar(0, -86400.0, &t);  // one day before week 0
  EXPECT_EQ(1980, t.year);
  EXPECT_EQ(1, t.month);
  EXPECT_EQ(5, t.day);
}

TEST(CalendarDayOfYear, CountsLeapDaysAndRejectsInvalidDates) {
  struct Case {
    int year, month, day, expected;
  };
  const Case cases[] = {{2000, 3, 1, 61},    {2001, 3, 1, 60}, {2001, 2, 29, 0},
                        {2000, 2, 29, 60},   {2100, 2, 29, 0}, {2019, 12, 31, 365},
                        {2020, 12, 31, 366}, {2019, 1, 1, 1},  {2019, 13, 1, 0},
                        {2019, 0, 1, 0},     {2019, 4, 31, 0}, {2019, 4, 0, 0}};
  for (const Case& c : cases) {
    CalendarTime t{};
    // Invalid dates must overwrite this 99 with 0.
    t.day_of_year = 99;
    CalendarDayOfYear(c.year, c.month, c.day, &t);
    EXPECT_EQ(c.expected, t.day_of_year) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(CurrentUtcTime, GivesAPlausibleWholeSecondTime) {
  CalendarTime t{};
  CurrentUtcTime(&t);
  // Depends on the system clock showing a year of 2024 or later.
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_LE(t.day_of_week, 6);
  EXPECT_LE(t.hour, 23);
  EXPECT_EQ(std::floor(t.second), t.second);
}

TEST(CorrectGpsWeek, WidensWeeksBelow1050) {
  // Weeks below 1050 gain 1024 (1023 becomes 2047, 0 becomes 1024), while 1050 is kept as it is.
  EXPECT_EQ(2047, CorrectGpsWeek(1023));
  EXPECT_EQ(2073, CorrectGpsWeek(1049));
  EXPECT_EQ(1050, CorrectGpsWeek(1050));
  EXPECT_EQ(1024, CorrectGpsWeek(0));
}

}  // namespace
}  // namespace zodadoz
