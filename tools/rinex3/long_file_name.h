// RINEX 3 long file names:
//   SSSSMRCCC_R_YYYYDDDHHMM_PPU_FFU_GO.rnx (observations)
//   SSSSMRCCC_R_YYYYDDDHHMM_PPU_GN.rnx     (navigation)
// station (marker, monument, receiver, country), data source, start, period,
// data frequency and content. The format's extension (rnx, crx) and any
// compression are added by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zodadoz::rinex3 {

struct LongNameStation {
  std::string marker;  // taken to its first 4 letters and digits, upper case
  int monument = 0;    // 0-9
  int receiver = 0;    // 0-9
  std::string country = "XXX";
};

struct LongNameSpan {
  // GPS week (already widened) and seconds of week of the file's start.
  std::int64_t week = 0;
  double seconds = 0.0;
  // "01D", "01H", "15M", ... (see PeriodCode).
  std::string period;
};

// The station part "SSSSMRCCC": the marker's letters and digits upper-cased,
// cut or filled with '0' to four.
std::string StationCode(const LongNameStation& station);

// The period a file covers: `seconds` rounded up to whole minutes while under
// an hour, to whole hours while under a day, then to days; "00U" when not
// positive or past 99 days.
std::string PeriodCode(double seconds);

// The data frequency of a sampling `interval` in seconds, in the largest
// unit that counts it whole: "01S", "30S", "01M", "10Z" (10 Hz); "00U" for
// an interval no unit writes as a whole number of two digits.
std::string IntervalCode(double interval);

std::string ObservationLongName(const LongNameStation& station, const LongNameSpan& span,
                                double interval);
std::string NavigationLongName(const LongNameStation& station, const LongNameSpan& span);

// True for a three-letter country code (ISO 3166-1 alpha-3), any case.
bool IsCountryCode(std::string_view text);

}  // namespace zodadoz::rinex3
