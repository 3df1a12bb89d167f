// RANGE: observations in full, 44-byte records after a count. The library
// checks only the count.
#pragma once

#include <cstddef>

namespace zodadoz::codec {

inline constexpr std::size_t kRangeCountOffset = 0;  // u32
inline constexpr std::size_t kRangeRecordsOffset = 4;
inline constexpr std::size_t kRangeRecordSize = 44;
inline constexpr std::size_t kRangeRecordSlots = 40;
inline constexpr std::size_t kRangePrnOffset = 0;  // u16, within a record
inline constexpr std::size_t kMaxRange = kRangeRecordsOffset + kRangeRecordSlots * kRangeRecordSize;

}  // namespace zodadoz::codec
