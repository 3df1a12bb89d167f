// A realistic raw data file built with our encoders: the leading block,
// FILEHDR, VERSION, GROUPDEF, PROJECTDEF, IONUTC, BESTPOS, TIME, the ephemerides of every
// satellite (a second set half way, as the receiver sends on an ephemeris
// change) and one RANGECMP per epoch. It names the antenna and receiver of
// the bundled list files, so a decode of it reaches every lookup.
#pragma once

#include <cstdint>
#include <vector>

#include "codec/byte_writers.h"

namespace zodadoz::testing {

// PRNs 2, 5, 9, 12, 17, 21, 25 and 29.
std::vector<std::uint8_t> EightSatellites();

struct SurveyOptions {
  std::uint16_t gps_week = 2100;         // header week of every frame
  std::uint32_t start_seconds = 302400;  // seconds of week of the first epoch
  int epoch_count = 180;
  int interval_seconds = 1;
  std::vector<std::uint8_t> prns = EightSatellites();
  bool dual_frequency = true;
  std::uint32_t ephemeris_reference_week = 2100;  // RAWEPHEM reference week
};

codec::Bytes BuildSurveyRawFile(const SurveyOptions& options = SurveyOptions{});

}  // namespace zodadoz::testing
