/*
 * Accumulates C/No means per frequency, both overall and in elevation bins, for one satellite's
 * observations, and merges such means for the session.
 */
#include "quality/signal_strength.h"

#include <algorithm>
#include <cmath>

namespace zodadoz::quality {

void SignalStrength::Add(const SignalStrength& other) {
  l1.Add(other.l1);
  l2.Add(other.l2);
  for (int b = 0; b < kElevationBins; ++b) {
    l1_by_elevation[b].Add(other.l1_by_elevation[b]);
    l2_by_elevation[b].Add(other.l2_by_elevation[b]);
  }
}

std::optional<int> ElevationBin(double elevation_deg) {
  if (std::isnan(elevation_deg) || elevation_deg < 0.0) return std::nullopt;
  // Bins are 10 degrees wide; for example, 37.5 falls in bin 3, and 90 or more clamps into the
  // last bin, 8.
  return std::min(static_cast<int>(elevation_deg / 10.0), kElevationBins - 1);
}

SignalStrength MeasureSignalStrength(const std::vector<SatelliteObservation>& observations,
                                     const std::vector<float>& elevations) {
  SignalStrength s;
  for (std::size_t k = 0; k < observations.size(); ++k) {
    const SatelliteObservation& o = observations[k];
    const std::optional<int> bin = ElevationBin(elevations[k]);
    // A NaN C/No is skipped on its own frequency only; an observation with no elevation bin still
    // counts in the overall mean.
    if (!std::isnan(o.cn0_l1)) {
      s.l1.Add(o.cn0_l1);
      if (bin) s.l1_by_elevation[*bin].Add(o.cn0_l1);
    }
    if (!std::isnan(o.cn0_l2)) {
      s.l2.Add(o.cn0_l2);
      if (bin) s.l2_by_elevation[*bin].Add(o.cn0_l2);
    }
  }
  return s;
}

}  // namespace zodadoz::quality
