// The observation store regrouped by satellite: for each PRN its
// observations in epoch order, with the values the figures need in metres.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/gps_signal.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

// A value the receiver did not give is NaN.
struct SatelliteObservation {
  std::uint32_t epoch = 0;  // index into the observation store
  double p1 = 0.0;          // L1 code, m
  double p2 = 0.0;          // L2 code, m
  double l1 = 0.0;          // L1 phase, m
  double l2 = 0.0;          // L2 phase, m
  float cn0_l1 = 0.0f;      // dB-Hz
  float cn0_l2 = 0.0f;
  bool l1_slip = false;  // loss of lock reported by the receiver
  bool l2_slip = false;
};

struct SatelliteSeries {
  std::array<std::vector<SatelliteObservation>, codec::kPrnTableSize> by_prn;
};

SatelliteSeries BuildSatelliteSeries(const KTR_OBS& obs_store);

// The epoch's time as seconds since the start of GPS week 0.
double EpochTime(const KTR_OBS_EPOCH& epoch);

}  // namespace zodadoz::quality
