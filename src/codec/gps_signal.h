// Constants of GPS: the signal, the satellites' numbering and the reference
// ellipsoid, shared by the decoders, the writers and the encoders.
#pragma once

#include <cstdint>

namespace zodadoz::codec {

// π as the GPS interface document fixes it: broadcast angles are in
// semicircles and are converted with this value, not the full-precision one.
inline constexpr double kGpsPi = 3.1415926535898;

inline constexpr double kSpeedOfLight = 299792458.0;  // m/s
inline constexpr double kL1Frequency = 1575420000.0;  // Hz
inline constexpr double kL2Frequency = 1227600000.0;  // Hz

// Carrier cycles per metre of range on L1 and L2 (the receiver's values).
inline constexpr double kL1CyclesPerMetre = 5.255035468569757;
inline constexpr double kL2CyclesPerMetre = 4.094832832651982;

// GPS satellites carry PRNs 1 to 32; per-satellite tables are indexed by the
// PRN itself and hold 33 entries.
inline constexpr std::uint8_t kMaxGpsPrn = 32;
inline constexpr int kPrnTableSize = kMaxGpsPrn + 1;

// The earth as GPS describes it to a user computing satellite positions.
inline constexpr double kEarthGravity = 3.986005e14;             // m^3/s^2
inline constexpr double kEarthRotationRate = 7.2921151467e-5;    // rad/s
inline constexpr double kRelativityConstant = -4.442807633e-10;  // s/m^1/2

// The WGS-84 ellipsoid.
inline constexpr double kWgs84SemiMajorAxis = 6378137.0;  // m
inline constexpr double kWgs84InverseFlattening = 298.257223563;

// Degrees to radians with the receiver's π, the factor its own software has
// always used; the correctly rounded one moves coordinates in the last
// digits.
inline constexpr double kDegreesToRadians = kGpsPi / 180.0;
static_assert(kDegreesToRadians == 0.017453292519943334);

}  // namespace zodadoz::codec
