// Small raw data files for the frame reader and pre-filter tests, built with
// the codec's encoders, and a reader of what a filtered file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "codec/byte_writers.h"
#include "gps_calendar/gps_calendar.h"

namespace zodadoz::testing {

// 2026-03-01 00:00:00, the start of GPS week 2408.
inline constexpr calendar::GpsMillis kFixtureStart = 2408LL * calendar::kMillisecondsPerWeek;

codec::Bytes FixtureLeadingBlock();
// One RANGECMP with an L1 channel for each PRN.
void AppendRangeCmp(codec::Bytes* file, calendar::GpsMillis time, const std::vector<int>& prns);
void AppendRawEphem(codec::Bytes* file, calendar::GpsMillis logged, int prn,
                    calendar::GpsMillis reference);
// A GROUPDEF whose RANGECMP log has the given period.
void AppendGroupDef(codec::Bytes* file, calendar::GpsMillis time, float period);
void AppendIonUtc(codec::Bytes* file, calendar::GpsMillis time);
// Any body, framed with a correct CRC.
void AppendMessage(codec::Bytes* file, std::uint16_t message_id, calendar::GpsMillis time,
                   const codec::Bytes& body);

// A frame of a filtered file, as far as the tests look at it.
struct FrameSummary {
  int message_id = 0;
  calendar::GpsMillis time = 0;
  std::vector<int> prns;  // RANGECMP channels, or the RAWEPHEM's PRN
  float log_period = 0;   // GROUPDEF's RANGECMP period
};

// The frames of a file; fails the test at a byte that is not a good frame.
std::vector<FrameSummary> ReadFrames(const codec::Bytes& file);
std::vector<FrameSummary> ReadFrames(const std::string& bytes);

}  // namespace zodadoz::testing
