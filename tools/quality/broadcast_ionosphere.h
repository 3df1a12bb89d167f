// The ionospheric delay of the broadcast model (the eight coefficients of
// the IONUTC message), for a receiver that tracks L1 only.
#pragma once

#include "quality/earth_frame.h"
#include "quality/look_angles.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::quality {

// L1 delay in metres of a signal arriving at `site` from `look` at the GPS
// seconds of week `seconds`.
double BroadcastIonosphereDelay(const KTR_IONUTC& ionutc, const Geodetic& site,
                                const LookAngles& look, double seconds);

}  // namespace zodadoz::quality
