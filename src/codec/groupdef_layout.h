// GROUPDEF: the survey definition (session, antenna, marker) and the logs
// the receiver was told to record, 24 bytes each after a count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz::codec {

inline constexpr std::size_t kGroupDefFurtherTextOffset = 0;  // 12 bytes
inline constexpr std::size_t kGroupDefFurtherTextSize = 12;
inline constexpr std::size_t kGroupDefSessionOffset = 12;
inline constexpr std::size_t kGroupDefSessionSize = 8;
inline constexpr std::size_t kGroupDefAntennaNumberOffset = 20;
inline constexpr std::size_t kGroupDefAntennaNumberSize = 16;
inline constexpr std::size_t kGroupDefAntennaTextOffset = 36;
inline constexpr std::size_t kGroupDefAntennaTextSize = 16;
inline constexpr std::size_t kGroupDefAntennaHeightOffset = 52;  // float, m
inline constexpr std::size_t kGroupDefElevationMaskOffset = 56;  // float, degrees
inline constexpr std::size_t kGroupDefMarkerNumberOffset = 96;
inline constexpr std::size_t kGroupDefMarkerNumberSize = 8;
inline constexpr std::size_t kGroupDefMarkerNameOffset = 104;
inline constexpr std::size_t kGroupDefMarkerNameSize = 32;
inline constexpr std::size_t kGroupDefSpecCountOffset = 164;  // u32
inline constexpr std::size_t kGroupDefSpecsOffset = 168;
inline constexpr std::size_t kGroupDefSpecSize = 24;
inline constexpr std::size_t kGroupDefSpecSlots = 32;
inline constexpr std::size_t kMaxGroupDef =
    kGroupDefSpecsOffset + kGroupDefSpecSlots * kGroupDefSpecSize;

// A log specification.
inline constexpr std::size_t kLogSpecMessageIdOffset = 0;  // u32
inline constexpr std::size_t kLogSpecTriggerOffset = 4;    // u32
inline constexpr std::size_t kLogSpecPeriodOffset = 8;     // float, s
inline constexpr std::uint32_t kLogTriggerPeriodic = 2;

}  // namespace zodadoz::codec
