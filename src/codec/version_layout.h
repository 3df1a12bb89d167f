// VERSION: one 108-byte block per component of the receiver, after a count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz::codec {

inline constexpr std::size_t kVersionCountOffset = 0;  // u32
inline constexpr std::size_t kVersionBlocksOffset = 4;
inline constexpr std::size_t kVersionBlockSize = 108;
inline constexpr std::size_t kVersionBlockSlots = 8;
inline constexpr std::size_t kMaxVersion =
    kVersionBlocksOffset + kVersionBlockSlots * kVersionBlockSize;

// A block: the component type, then texts of 16 bytes.
inline constexpr std::size_t kVersionTypeOffset = 0;  // u32
inline constexpr std::size_t kVersionModelOffset = 4;
inline constexpr std::size_t kVersionSerialNumberOffset = 20;
inline constexpr std::size_t kVersionFurtherTextOffset = 36;
inline constexpr std::size_t kVersionSwVersionOffset = 52;
inline constexpr std::size_t kVersionTextSize = 16;

// The component type of the receiver itself.
inline constexpr std::uint32_t kVersionReceiverComponent = 1;

}  // namespace zodadoz::codec
