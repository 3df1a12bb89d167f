/*
 * Builds RINEX 3 long file names from a station, a start in GPS time, a period code and a sampling
 * interval; the station code, the start code and the period form the part both kinds share, and
 * the interval code is added only for observations.
 */
#include "long_file_name.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "time/gps_time.h"

namespace zodadoz::rinex3 {

namespace {

constexpr std::size_t kMarkerCharacters = 4;
constexpr int kLargestCount = 99;

// `count` is 0 to 99.
std::string TwoDigitCode(long long count, char unit) {
  // Example: 15 with 'M' gives "15M", three characters and no terminator.
  return {static_cast<char>('0' + count / 10), static_cast<char>('0' + count % 10), unit};
}

std::string StartCode(const LongNameSpan& span) {
  CalendarTime calendar{};
  GpsTimeToCalendar(span.week, span.seconds, &calendar);
  // Fills in the day of year that the start code prints after the year.
  CalendarDayOfYear(calendar.year, calendar.month, calendar.day, &calendar);
  char text[48];
  std::snprintf(text, sizeof text, "%04d%03d%02d%02d", calendar.year, calendar.day_of_year,
                calendar.hour, calendar.minute);
  return text;
}

std::string Common(const LongNameStation& station, const LongNameSpan& span) {
  return StationCode(station) + "_R_" + StartCode(span) + "_" + span.period;
}

// `value` as a whole count of `unit` seconds, or -1.
long long WholeCount(double value, double unit) {
  const double count = value / unit;
  const double rounded = std::round(count);
  // Rejects counts more than 1e-6 from a whole number and counts outside 1 to 99, so every
  // accepted count fits two digits; 30 s in minutes is 0.5, so -1.
  if (std::fabs(count - rounded) > 1e-6 || rounded < 1 || rounded > kLargestCount) return -1;
  return static_cast<long long>(rounded);
}

}  // namespace

std::string StationCode(const LongNameStation& station) {
  std::string code;
  for (char c : station.marker) {
    if (code.size() == kMarkerCharacters) break;
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
      code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  // Short markers are padded with '0': "ab-1" keeps A, B and 1 and becomes "AB10".
  code.resize(kMarkerCharacters, '0');
  code += static_cast<char>('0' + station.monument % 10);
  code += static_cast<char>('0' + station.receiver % 10);
  // The country is copied whole and upper-cased; IsCountryCode is where its form is checked.
  for (char c : station.country)
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::string PeriodCode(double seconds) {
  if (!(seconds > 0.0)) return "00U";
  // The 1e-9 stops exact multiples from rounding up: 90 s gives "02M", while 3600 s gives 60
  // minutes and falls through to "01H".
  const long long minutes = static_cast<long long>(std::ceil(seconds / 60.0 - 1e-9));
  if (minutes < 60) return TwoDigitCode(minutes, 'M');
  const long long hours = static_cast<long long>(std::ceil(seconds / 3600.0 - 1e-9));
  if (hours < 24) return TwoDigitCode(hours, 'H');
  const long long days = static_cast<long long>(std::ceil(seconds / 86400.0 - 1e-9));
  if (days <= kLargestCount) return TwoDigitCode(days, 'D');
  return "00U";
}

std::string IntervalCode(double interval) {
  if (!(interval > 0.0)) return "00U";
  if (interval < 1.0) {
    // Sub-second intervals are written as a rate: 0.1 s gives 10, so "10Z"; 0.3 s gives 3.33, so
    // "00U".
    const long long hertz = WholeCount(1.0, interval);
    return hertz > 0 ? TwoDigitCode(hertz, 'Z') : "00U";
  }
  // The largest unit that counts the interval whole: 60 s is "01M".
  struct Unit {
    double seconds;
    char letter;
  } const units[] = {{86400.0, 'D'}, {3600.0, 'H'}, {60.0, 'M'}, {1.0, 'S'}};
  // Tried from days down to seconds: 7200 s gives "02H" and 30 s gives "30S", but 150 s matches no
  // unit within 99, so "00U".
  for (const Unit& unit : units) {
    const long long count = WholeCount(interval, unit.seconds);
    if (count > 0) return TwoDigitCode(count, unit.letter);
  }
  return "00U";
}

std::string ObservationLongName(const LongNameStation& station, const LongNameSpan& span,
                                double interval) {
  return Common(station, span) + "_" + IntervalCode(interval) + "_GO";
}

std::string NavigationLongName(const LongNameStation& station, const LongNameSpan& span) {
  return Common(station, span) + "_GN";
}

bool IsCountryCode(std::string_view text) {
  if (text.size() != 3) return false;
  for (char c : text) {
    // Bytes at or above 0x80 are refused even where the locale calls them letters.
    if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
      return false;
    }
  }
  return true;
}

}  // namespace zodadoz::rinex3
