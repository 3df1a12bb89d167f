/*
 * Checks the GPS calendar helpers against fixed instants counted in milliseconds from 1980-01-06,
 * where week 2408 starts on 2026-03-01. ParseGpsTime must accept a date with a T, a space or no
 * time at all, and week:seconds text, and must refuse malformed or out-of-range text.
 * FormatCalendar, MillisWeek and MillisSecondsOfWeek must turn instants back into text and into
 * their week parts.
 */
#include "gps_calendar/gps_calendar.h"

#include <gtest/gtest.h>

namespace zodadoz::testing {
namespace {

using calendar::GpsMillis;
constexpr GpsMillis kWeek = calendar::kMillisecondsPerWeek;

TEST(GpsCalendarTest, ParsesCalendarAndWeekSecondsForms) {
  struct Case {
    const char* text;
    GpsMillis expected;
  };
  // Worked values: 01:02 is 3600 + 120 = 3720 s, so 3720000 ms into the week. 23:59:59.5 on the
  // week's last day is 500 ms short of week 2409. The leap-day noon is two and a half days, 216000
  // s, into week 1051.
  const Case cases[] = {
      {"1980-01-06T00:00:00", 0},
      {"2026-03-01T00:00:00", 2408 * kWeek},
      {"2026-03-01 00:00:00", 2408 * kWeek},
      {"2026-03-01", 2408 * kWeek},
      {"2026-03-01T01:02", 2408 * kWeek + 3720000},
      {"2026-03-07T23:59:59.5", 2409 * kWeek - 500},
      {"2000-02-29T12:00:00", calendar::WeekSecondsToMillis(1051, 216000)},  // leap day
      {"2408:86400", 2408 * kWeek + 86400000},
      {"2408:0.25", 2408 * kWeek + 250},
  };
  for (const Case& c : cases) {
    const std::optional<GpsMillis> time = calendar::ParseGpsTime(c.text);
    ASSERT_TRUE(time.has_value()) << c.text;
    EXPECT_EQ(*time, c.expected) << c.text;
  }
}

TEST(GpsCalendarTest, RefusesTextsThatAreNoTime) {
  // Each text is refused for one reason: a missing or one-digit field, 29 February of a common
  // year, month 13, hour 24, minute or second 60, a wrong separator, a day before week 0, seconds
  // of week of 604800 or more, a fractional or negative week, or an empty or unparsed side of the
  // colon.
  for (const char* text :
       {"", "2026", "2026-3-01", "2026-02-29", "2026-13-01", "2026-03-01T24:00:00",
        "2026-03-01T10:60", "2026-03-01T10:00:60", "2026-03-01X10:00", "1980-01-05", "2408:604800",
        "2408.5:10", "-1:10", "2408:", ":10", "2408:1x"}) {
    EXPECT_FALSE(calendar::ParseGpsTime(text).has_value()) << text;
  }
}

TEST(GpsCalendarTest, FormatsInstantsAsCalendarText) {
  EXPECT_EQ(calendar::FormatCalendar(0), "1980-01-06 00:00:00.000");
  // Second 604799 of week 1023 is the last second before week 1024 begins.
  EXPECT_EQ(calendar::FormatCalendar(1023, 604799.0), "1999-08-21 23:59:59.000");
  EXPECT_EQ(calendar::FormatCalendar(2408 * kWeek + 86399500), "2026-03-01 23:59:59.500");
  // One millisecond before week 2408 still belongs to week 2407, at 604799.999 s into it.
  EXPECT_EQ(calendar::MillisWeek(2408 * kWeek - 1), 2407);
  EXPECT_DOUBLE_EQ(calendar::MillisSecondsOfWeek(2408 * kWeek - 1), 604799.999);
}

}  // namespace
}  // namespace zodadoz::testing
