// What the simulator put into a survey, for tests that judge what is read
// back out of it: the true antenna position, the code noise drawn, the cycle
// slips injected and the logging gaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gps_calendar/gps_calendar.h"
#include "simulator/geodesy.h"

namespace zodadoz::sim {

struct InjectedSlip {
  calendar::GpsMillis time = 0;
  std::uint8_t prn = 0;
  bool l1 = false;  // L1 slipped too (L2 always does)
  int l1_jump = 0;  // cycles
  int l2_jump = 0;
};

// Sums of squares of the noise added to the code ranges of the epochs in the
// file, over the channels that carry both frequencies.
struct NoiseSquares {
  double l1_sum = 0.0;
  double l2_sum = 0.0;
  std::size_t count = 0;
  void Add(const NoiseSquares& other) {
    l1_sum += other.l1_sum;
    l2_sum += other.l2_sum;
    count += other.count;
  }
};

struct LoggingGap {
  calendar::GpsMillis start = 0;  // first epoch not logged
  calendar::GpsMillis end = 0;    // first epoch logged again
};

struct SimulationTruth {
  Vec3 antenna;  // earth-centred, m: where the ranges were measured to
  NoiseSquares code_noise;
  std::vector<InjectedSlip> slips;
  std::vector<LoggingGap> gaps;
};

}  // namespace zodadoz::sim
