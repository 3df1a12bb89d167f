/*
 * Converts between GPS milliseconds, week and seconds of week, calendar fields and text.
 * ParseGpsTime chooses the week form or the calendar form, and both end in WeekSecondsToMillis or
 * CalendarToMillis. Day arithmetic comes from DateFromDayCount and DayCountFromDate, shifted by
 * kGpsEpochDayCount. Seconds are rounded to whole milliseconds on the way in, so all later
 * arithmetic is on integers.
 */
#include "gps_calendar/gps_calendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "time/calendar.h"

namespace zodadoz::calendar {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86400 * 1000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Rounds toward minus infinity where C++ division truncates: FloorDiv(-1, 86400000) is -1, not
  // 0, so instants before the epoch fall in the previous day or week.
  return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

// Reads an unsigned decimal number of exactly `digits` digits.
bool ReadDigits(std::string_view* text, std::size_t digits, int* value) {
  if (text->size() < digits) return false;
  int result = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = (*text)[i];
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = result;
  text->remove_prefix(digits);
  return true;
}

bool Expect(std::string_view* text, char c) {
  if (text->empty() || (*text)[0] != c) return false;
  text->remove_prefix(1);
  return true;
}

// A non-negative decimal number with an optional fraction, the whole text.
std::optional<double> ReadDecimal(std::string_view text) {
  // A leading digit is required because strtod would also take blanks, signs, "inf" and "nan"; the
  // copy gives strtod the terminating zero it needs.
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<GpsMillis> ParseWeekSeconds(std::string_view text) {
  const std::size_t colon = text.find(':');
  const std::string_view week_text = text.substr(0, colon);
  const std::optional<double> week = ReadDecimal(week_text);
  const std::optional<double> seconds = ReadDecimal(text.substr(colon + 1));
  // The week must be a whole number; seconds may hold a fraction but must stay below one week, so
  // "2408:604800" is refused.
  if (!week || !seconds || week_text.find('.') != std::string_view::npos) return std::nullopt;
  if (*week > 100000 || *seconds >= kSecondsPerWeek) return std::nullopt;
  return WeekSecondsToMillis(static_cast<std::int64_t>(*week), *seconds);
}

std::optional<GpsMillis> ParseCalendar(std::string_view text) {
  CalendarTime calendar;
  calendar.hour = calendar.minute = 0;
  calendar.second = 0.0;
  // The date is required; the time is optional, and seconds may only follow minutes. Whether the
  // day exists is left to CalendarToMillis.
  if (!ReadDigits(&text, 4, &calendar.year) || !Expect(&text, '-') ||
      !ReadDigits(&text, 2, &calendar.month) || !Expect(&text, '-') ||
      !ReadDigits(&text, 2, &calendar.day)) {
    return std::nullopt;
  }
  if (!text.empty()) {
    if (text[0] != 'T' && text[0] != ' ') return std::nullopt;
    text.remove_prefix(1);
    if (!ReadDigits(&text, 2, &calendar.hour) || !Expect(&text, ':') ||
        !ReadDigits(&text, 2, &calendar.minute)) {
      return std::nullopt;
    }
    if (!text.empty()) {
      if (!Expect(&text, ':')) return std::nullopt;
      const std::optional<double> second = ReadDecimal(text);
      if (!second || *second >= 60.0) return std::nullopt;
      calendar.second = *second;
    }
  }
  if (calendar.hour > 23 || calendar.minute > 59) return std::nullopt;
  return CalendarToMillis(calendar);
}

}  // namespace

GpsMillis WeekSecondsToMillis(std::int64_t week, double seconds) {
  // Seconds are rounded to the nearest millisecond: week 2408 and 86400.0004 seconds give 2408 *
  // 604800000 + 86400000.
  return week * kMillisecondsPerWeek + std::llround(seconds * 1000.0);
}

std::int64_t MillisWeek(GpsMillis millis) { return FloorDiv(millis, kMillisecondsPerWeek); }

double MillisSecondsOfWeek(GpsMillis millis) {
  return static_cast<double>(millis - MillisWeek(millis) * kMillisecondsPerWeek) / 1000.0;
}

CalendarTime MillisToCalendar(GpsMillis millis) {
  // 90061500 ms gives day 1 and 3661500 ms into it, which is 01:01:01.500.
  const std::int64_t days = FloorDiv(millis, kMillisecondsPerDay);
  const std::int64_t in_day = millis - days * kMillisecondsPerDay;
  CalendarTime calendar;
  const CivilDate date = DateFromDayCount(days + kGpsEpochDayCount);
  calendar.year = static_cast<int>(date.year);
  calendar.month = date.month;
  calendar.day = date.day;
  calendar.hour = static_cast<int>(in_day / 3600000);
  calendar.minute = static_cast<int>(in_day / 60000 % 60);
  calendar.second = static_cast<double>(in_day % 60000) / 1000.0;
  return calendar;
}

std::optional<GpsMillis> CalendarToMillis(const CalendarTime& c) {
  if (c.month < 1 || c.month > 12 || c.day < 1 || c.day > MonthLength(c.year, c.month)) {
    return std::nullopt;
  }
  const std::int64_t days = DayCountFromDate(c.year, c.month, c.day) - kGpsEpochDayCount;
  const GpsMillis millis = days * kMillisecondsPerDay + c.hour * 3600000LL + c.minute * 60000LL +
                           std::llround(c.second * 1000.0);
  if (millis < 0) return std::nullopt;
  return millis;
}

std::optional<GpsMillis> ParseGpsTime(std::string_view text) {
  // A colon with no dash means the week form; "2026-03-01T10:00" holds both and is read as a
  // calendar date.
  if (text.find(':') != std::string_view::npos && text.find('-') == std::string_view::npos) {
    return ParseWeekSeconds(text);
  }
  return ParseCalendar(text);
}

std::string FormatCalendar(GpsMillis millis) {
  const CalendarTime c = MillisToCalendar(millis);
  char text[64];
  // %06.3f pads the seconds to two whole digits: 5.5 prints as 05.500.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%06.3f", c.year, c.month, c.day,
                c.hour, c.minute, c.second);
  return text;
}

std::string FormatCalendar(std::int64_t week, double seconds) {
  return FormatCalendar(WeekSecondsToMillis(week, seconds));
}

}  // namespace zodadoz::calendar
