// CRC-32 of the receiver's frames: reflected polynomial 0xEDB88320, initial
// value 0, no final inversion.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz::codec {

// CRC value of one byte value below 256 (eight shift steps).
std::uint32_t Crc32Value(std::uint32_t value);

// CRC of a block; 0 for length 0.
std::uint32_t BlockCrc32(std::size_t length, const std::uint8_t* block);

}  // namespace zodadoz::codec
