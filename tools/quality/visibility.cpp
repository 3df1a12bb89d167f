/*
 * Counts, for one satellite, the sky epochs where its known elevation reaches the mask, then its
 * observations with an L1 code or phase at such an elevation.
 */
#include "quality/visibility.h"

#include <cmath>

namespace zodadoz::quality {

Visibility CountVisibility(int prn, const std::vector<SatelliteObservation>& observations,
                           const std::vector<SkyEpoch>& sky, double mask_deg) {
  Visibility v;
  for (const SkyEpoch& epoch : sky) {
    const float elevation = epoch[prn].elevation;
    if (std::isnan(elevation)) continue;
    v.known = true;
    if (elevation >= mask_deg) ++v.expected;
  }
  for (const SatelliteObservation& o : observations) {
    // Each observation's epoch must be a valid index into sky.
    const float elevation = sky[o.epoch][prn].elevation;
    const bool observed = !std::isnan(o.p1) || !std::isnan(o.l1);
    if (observed && !std::isnan(elevation) && elevation >= mask_deg) ++v.have;
  }
  return v;
}

}  // namespace zodadoz::quality
