// Where each satellite stood in the site's sky at every epoch, from the
// broadcast ephemeris in force, whether the receiver tracked it or not.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "codec/gps_signal.h"
#include "quality/ephemeris_in_force.h"
#include "quality/look_angles.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

struct SkyPosition {
  float elevation = 0.0f;  // degrees; NaN without an ephemeris in force
  float azimuth = 0.0f;    // degrees
};

using SkyEpoch = std::array<SkyPosition, codec::kPrnTableSize>;

inline constexpr double kSkyKnotSeconds = 30.0;

// The look angles at each epoch of the store, seen from `frame`. The
// satellites are placed by their ephemerides at knots at most 30 s apart
// (every epoch of slower data); between two knots that both have an
// ephemeris the angles are interpolated linearly in time, which is good to
// a few thousandths of a degree; elsewhere every epoch is placed.
std::vector<SkyEpoch> ComputeSkyTrack(const KTR_OBS& obs_store, const EphemerisInForce& ephemerides,
                                      const LocalFrame& frame);

}  // namespace zodadoz::quality
