// BESTPOS: the receiver's best position and its standard deviations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz::codec {

inline constexpr std::size_t kBestPosSolutionStatusOffset = 0;  // u32
inline constexpr std::size_t kBestPosPositionTypeOffset = 4;    // u32
inline constexpr std::size_t kBestPosLatitudeOffset = 8;        // double, degrees
inline constexpr std::size_t kBestPosLongitudeOffset = 16;      // double, degrees
inline constexpr std::size_t kBestPosHeightOffset = 24;         // double, m above mean sea level
inline constexpr std::size_t kBestPosUndulationOffset = 32;     // float, m
inline constexpr std::size_t kBestPosDatumOffset = 36;          // u32
inline constexpr std::size_t kBestPosLatitudeStdOffset = 40;    // float, m
inline constexpr std::size_t kBestPosLongitudeStdOffset = 44;   // float, m
inline constexpr std::size_t kBestPosHeightStdOffset = 48;      // float, m
inline constexpr std::size_t kMaxBestPos = 72;

inline constexpr std::uint32_t kBestPosDatumWgs84 = 61;

}  // namespace zodadoz::codec
