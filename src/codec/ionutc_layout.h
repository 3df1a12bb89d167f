// IONUTC: the ionosphere model and the UTC parameters.
#pragma once

#include <cstddef>

namespace zodadoz::codec {

inline constexpr std::size_t kIonUtcAlphaOffset = 0;        // 4 doubles
inline constexpr std::size_t kIonUtcBetaOffset = 32;        // 4 doubles
inline constexpr std::size_t kIonUtcWeekOffset = 64;        // u32
inline constexpr std::size_t kIonUtcTotOffset = 68;         // u32, s
inline constexpr std::size_t kIonUtcA0Offset = 72;          // double, s
inline constexpr std::size_t kIonUtcA1Offset = 80;          // double, s/s
inline constexpr std::size_t kIonUtcLeapWeekOffset = 88;    // u32
inline constexpr std::size_t kIonUtcLeapDayOffset = 92;     // u32
inline constexpr std::size_t kIonUtcDeltaTlsOffset = 96;    // i32, current leap seconds
inline constexpr std::size_t kIonUtcDeltaTlsfOffset = 100;  // i32
inline constexpr std::size_t kIonUtcReservedOffset = 104;   // u32
inline constexpr std::size_t kMaxIonUtc = 108;

}  // namespace zodadoz::codec
