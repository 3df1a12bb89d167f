// PROJECTDEF: three project texts of 32 bytes (the second names the agency,
// the third the observer).
#pragma once

#include <cstddef>

namespace zodadoz::codec {

inline constexpr std::size_t kProjectDefText1Offset = 0;
inline constexpr std::size_t kProjectDefText2Offset = 32;
inline constexpr std::size_t kProjectDefText3Offset = 64;
inline constexpr std::size_t kProjectDefTextSize = 32;
inline constexpr std::size_t kMaxProjectDef = 96;

}  // namespace zodadoz::codec
