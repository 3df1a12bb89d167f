// The troposphere's delay from a standard atmosphere (Saastamoinen's zenith
// delays with a simple elevation mapping), the same on both frequencies.
#pragma once

#include "quality/earth_frame.h"

namespace zodadoz::quality {

// Zenith delay in metres at `site`.
double TroposphereZenithDelay(const Geodetic& site);

// How much longer the path is at `elevation` (rad) than at the zenith.
double TroposphereMapping(double elevation);

// Slant delay in metres at `site` for a signal arriving at `elevation` (rad).
inline double TroposphereDelay(const Geodetic& site, double elevation) {
  return TroposphereZenithDelay(site) * TroposphereMapping(elevation);
}

}  // namespace zodadoz::quality
