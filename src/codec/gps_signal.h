// Constants of the GPS signal and navigation message shared by the decoders
// and the encoders.
#pragma once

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

}  // namespace zodadoz::codec
