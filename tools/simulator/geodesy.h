// Earth constants of GPS, the wavelengths of its two carriers, and the
// geometry between a ground site and a satellite in the earth-centred,
// earth-fixed frame. The signal and the ellipsoid are the library's
// (codec/gps_signal.h).
#pragma once

#include "codec/gps_signal.h"

namespace zodadoz::sim {

using codec::kEarthGravity;
using codec::kEarthRotationRate;
using codec::kRelativityConstant;
inline constexpr double kL1Wavelength = codec::kSpeedOfLight / codec::kL1Frequency;
inline constexpr double kL2Wavelength = codec::kSpeedOfLight / codec::kL2Frequency;
// (f1 / f2)^2: how much larger the ionospheric delay is on L2.
inline constexpr double kIonoL2Factor =
    (codec::kL1Frequency / codec::kL2Frequency) * (codec::kL1Frequency / codec::kL2Frequency);

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Norm(const Vec3& v);

struct Geodetic {
  double latitude_deg = 0.0;
  double longitude_deg = 0.0;
  double height_m = 0.0;  // above the ellipsoid
};

Vec3 GeodeticToEcef(const Geodetic& position);

struct LookAngles {
  double elevation = 0.0;  // rad
  double azimuth = 0.0;    // rad, clockwise from north
};

LookAngles LookAnglesFrom(const Geodetic& site, const Vec3& site_ecef, const Vec3& satellite);

// Rotates a position given in the earth-fixed frame of the moment a signal
// left the satellite into the frame of the moment it arrived `travel_time`
// seconds later (the earth turned under the signal).
Vec3 RotateForTravelTime(const Vec3& position, double travel_time);

}  // namespace zodadoz::sim
