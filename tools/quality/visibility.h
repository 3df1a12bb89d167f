// Observations above the elevation mask against what the sky offered: per
// satellite, the epochs in which its ephemeris puts it above the mask
// ("expected") and those of them in which it was observed ("have").
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "quality/satellite_series.h"
#include "quality/sky_track.h"

namespace zodadoz::quality {

struct Visibility {
  std::size_t have = 0;
  std::size_t expected = 0;
  bool known = false;  // the satellite had an ephemeris at some epoch
  void Add(const Visibility& other) {
    have += other.have;
    expected += other.expected;
    known = known || other.known;
  }
  std::optional<double> CompletenessPercent() const {
    if (expected == 0) return std::nullopt;
    return 100.0 * static_cast<double>(have) / static_cast<double>(expected);
  }
};

// One satellite over the session.
Visibility CountVisibility(int prn, const std::vector<SatelliteObservation>& observations,
                           const std::vector<SkyEpoch>& sky, double mask_deg);

}  // namespace zodadoz::quality
