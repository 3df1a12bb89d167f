// Signal strength: mean C/No per frequency, per satellite and for the
// session, and the session's means in 10° bins of elevation.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "quality/satellite_series.h"

namespace zodadoz::quality {

struct Mean {
  double sum = 0.0;
  std::size_t count = 0;
  void Add(double x) {
    sum += x;
    ++count;
  }
  void Add(const Mean& other) {
    sum += other.sum;
    count += other.count;
  }
  std::optional<double> Value() const {
    if (count == 0) return std::nullopt;
    return sum / static_cast<double>(count);
  }
};

inline constexpr int kElevationBins = 9;  // 0-10°, ..., 80-90°

struct SignalStrength {
  Mean l1;
  Mean l2;
  std::array<Mean, kElevationBins> l1_by_elevation;
  std::array<Mean, kElevationBins> l2_by_elevation;
  void Add(const SignalStrength& other);
};

// `elevations`: the satellite's elevation (degrees, NaN unknown) at each of
// its observations.
SignalStrength MeasureSignalStrength(const std::vector<SatelliteObservation>& observations,
                                     const std::vector<float>& elevations);

// The bin of an elevation in degrees; none when unknown or below the horizon.
std::optional<int> ElevationBin(double elevation_deg);

}  // namespace zodadoz::quality
