/*
 * Checks the pieces of RINEX 3 long file names. It covers the period and interval codes, the
 * nine-character station code, whole observation and navigation names, and the three-letter
 * country check. Each table pairs a span or interval in seconds with the three-character code
 * expected for it.
 */
#include "long_file_name.h"

#include <gtest/gtest.h>

namespace zodadoz::rinex3 {
namespace {

TEST(LongFileNameTest, CodesOfPeriodAndInterval) {
  struct Case {
    double seconds;
    const char* code;
  } periods[] = {{0.0, "00U"},     {1.0, "01M"},     {60.0, "01M"},    {61.0, "02M"},
                 {900.0, "15M"},   {3599.0, "01H"},  {3600.0, "01H"},  {3601.0, "02H"},
                 {86399.0, "01D"}, {86400.0, "01D"}, {86401.0, "02D"}, {1e9, "00U"}};
  // Periods round up to the next whole unit: 61 s gives 02M, 3601 s gives 02H and 86401 s gives
  // 02D. Zero, and a span whose day count needs more than two digits such as 1e9 s, give 00U.
  for (const Case& c : periods) EXPECT_EQ(PeriodCode(c.seconds), c.code) << c.seconds;
  // The caller gives the span with its last interval: an hour of 1-s
  // epochs covers 3600 s.
  Case intervals[] = {{1.0, "01S"}, {30.0, "30S"}, {60.0, "01M"}, {90.0, "90S"}, {300.0, "05M"},
                      {0.1, "10Z"}, {0.05, "20Z"}, {1.5, "00U"},  {0.0, "00U"},  {3600.0, "01H"}};
  // Whole minutes and hours take that unit (60 s is 01M, 300 s is 05M), while 90 s stays 90S.
  // Sub-second intervals are written as a count per second: 0.1 s gives 10Z and 0.05 s gives 20Z.
  // 1.5 s and 0 fit no unit and give 00U.
  for (const Case& c : intervals) EXPECT_EQ(IntervalCode(c.seconds), c.code) << c.seconds;
}

TEST(LongFileNameTest, NamesFromStationStartPeriodAndInterval) {
  LongNameStation station;
  station.marker = "zd-1 sample";
  // "zd-1 sample" loses non-alphanumerics, is upper-cased and cut to four characters (ZD1S).
  // Monument 0 and receiver 0 are then appended as digits, and XXX stands for no country. "ab" is
  // padded with zeros to AB00 before the digits 3 and 7 and the upper-cased DEU.
  EXPECT_EQ(StationCode(station), "ZD1S00XXX");
  station.marker = "ab";
  station.monument = 3;
  station.receiver = 7;
  station.country = "deu";
  EXPECT_EQ(StationCode(station), "AB0037DEU");

  // GPS week 2408, second 0 is 2026-03-01 00:00, day 60.
  LongNameStation zd{"ZD01", 0, 0, "XXX"};
  // Week 2408 second 0 gives year 2026, day 060 and 0000, with period 01D, interval 01S and GO for
  // GPS observations. The navigation name has no interval field: 13 h 5 min gives 1305 and GN.
  EXPECT_EQ(ObservationLongName(zd, {2408, 0.0, "01D"}, 1.0), "ZD0100XXX_R_20260600000_01D_01S_GO");
  EXPECT_EQ(NavigationLongName(zd, {2408, 3600.0 * 13 + 60 * 5, "01H"}),
            "ZD0100XXX_R_20260601305_01H_GN");
}

TEST(LongFileNameTest, CountryCodes) {
  EXPECT_TRUE(IsCountryCode("JPN"));
  EXPECT_TRUE(IsCountryCode("deu"));
  EXPECT_FALSE(IsCountryCode("DE"));
  EXPECT_FALSE(IsCountryCode("D3U"));
  EXPECT_FALSE(IsCountryCode("DEUT"));
}

}  // namespace
}  // namespace zodadoz::rinex3
