// A satellite's position and clock from its broadcast ephemeris, by the user
// algorithm of the GPS interface document.
#pragma once

#include <cstdint>

#include "quality/earth_frame.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

struct SatelliteState {
  Vec3 position;       // earth-fixed at the transmission time, m
  double clock = 0.0;  // s, satellite clock offset with the relativistic term, no group delay
};

// Seconds from the ephemeris's reference time to `seconds` of `week`.
double SecondsFromReference(const KTR_EPH_PRN_REC& eph, std::uint32_t week, double seconds);

// The state at the GPS time `seconds` of `week` (the transmission time).
SatelliteState EvaluateBroadcast(const KTR_EPH_PRN_REC& eph, std::uint32_t week, double seconds);

}  // namespace zodadoz::quality
