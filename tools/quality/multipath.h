// Code multipath of one satellite, in metres:
//   MP1 = P1 - (1 + 2/(γ-1))·L1 + 2/(γ-1)·L2
//   MP2 = P2 - 2γ/(γ-1)·L1 + (2γ/(γ-1) - 1)·L2,    γ = (f1/f2)²
// with the phases in metres. Each holds the code's multipath and noise plus
// a constant (ambiguities and hardware delays) for as long as the phase runs
// unbroken; so within each arc the arc's mean is removed. An arc ends at a
// slip reported or found, at a gap and where a value is missing. The RMS is
// taken over the arcs of at least ten epochs.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

#include "quality/satellite_series.h"
#include "quality/slip_detection.h"

namespace zodadoz::quality {

inline constexpr std::size_t kMinimumArcEpochs = 10;

// Sums of squares, for RMS figures that add over satellites.
struct SquareSum {
  double sum = 0.0;
  std::size_t count = 0;
  void Add(const SquareSum& other) {
    sum += other.sum;
    count += other.count;
  }
  std::optional<double> Rms() const {
    if (count == 0) return std::nullopt;
    return std::sqrt(sum / static_cast<double>(count));
  }
};

struct SatelliteMultipath {
  // Per observation, with the arc's mean removed; NaN outside arcs of at
  // least ten epochs.
  std::vector<float> mp1;
  std::vector<float> mp2;
  SquareSum mp1_squares;
  SquareSum mp2_squares;
};

SatelliteMultipath ComputeMultipath(const std::vector<SatelliteObservation>& observations,
                                    const std::vector<SlipFlags>& slips,
                                    const std::vector<bool>& after_gap);

// The raw combinations of one observation (NaN when a value is missing).
double RawMp1(const SatelliteObservation& o);
double RawMp2(const SatelliteObservation& o);

}  // namespace zodadoz::quality
