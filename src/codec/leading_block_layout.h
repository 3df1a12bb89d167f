// The 128-byte block at the start of the raw data file. This receiver writes
// its agency and observer into the first text and its model name after it.
#pragma once

#include <cstddef>

namespace zodadoz::codec {

inline constexpr std::size_t kLeadingBlockSize = 128;
inline constexpr std::size_t kLeadTextOffset = 0;  // 60 bytes of text
inline constexpr std::size_t kLeadTextSize = 60;
inline constexpr std::size_t kLeadAgencyOffset = 0;
inline constexpr std::size_t kLeadAgencySize = 8;
inline constexpr std::size_t kLeadObserverOffset = 8;
inline constexpr std::size_t kLeadObserverSize = 8;
inline constexpr std::size_t kLeadOtherTextOffset = 16;
inline constexpr std::size_t kLeadOtherTextSize = 44;
inline constexpr std::size_t kLeadByte60Offset = 60;
inline constexpr std::size_t kLeadModelOffset = 61;  // zero-terminated when shorter
inline constexpr std::size_t kLeadModelSize = 7;
inline constexpr std::size_t kLeadBytes68Offset = 68;
inline constexpr std::size_t kLeadBytes68Size = 3;
inline constexpr std::size_t kLeadTailOffset = 71;
inline constexpr std::size_t kLeadTailSize = 57;

// The model name by which a leading block is recognised as this receiver's.
inline constexpr char kLeadingBlockModel[] = "VLM";

}  // namespace zodadoz::codec
