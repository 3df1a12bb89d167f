// Layout of the receiver's raw data file: a 128-byte leading block, then
// frames of sync bytes, a 28-byte header, a body and a CRC-32. The message
// IDs and the largest body of each come with it (message_kinds.h); the
// layout of each body is in its own header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/leading_block_layout.h"
#include "codec/message_kinds.h"

namespace zodadoz::codec {

inline constexpr std::uint8_t kSync1 = 0xAA;
inline constexpr std::uint8_t kSync2 = 0x44;
inline constexpr std::uint8_t kSync3 = 0x12;
inline constexpr std::uint8_t kHeaderLength = 28;  // also the body offset
inline constexpr std::size_t kMaxMessageLength = 2016;
inline constexpr std::size_t kCrcLength = 4;
inline constexpr std::size_t kFrameBufferSize = kHeaderLength + kMaxMessageLength + kCrcLength;
inline constexpr std::uint8_t kTimeStatusUnknown = 20;

// Header field offsets within a frame.
inline constexpr std::size_t kOffsetHeaderLength = 3;
inline constexpr std::size_t kOffsetMessageId = 4;
inline constexpr std::size_t kOffsetMessageType = 6;
inline constexpr std::size_t kOffsetPortAddress = 7;
inline constexpr std::size_t kOffsetMessageLength = 8;
inline constexpr std::size_t kOffsetSequence = 10;
inline constexpr std::size_t kOffsetIdleTime = 12;
inline constexpr std::size_t kOffsetTimeStatus = 13;
inline constexpr std::size_t kOffsetGpsWeek = 14;
inline constexpr std::size_t kOffsetGpsMilliseconds = 16;
inline constexpr std::size_t kOffsetReceiverStatus = 20;
inline constexpr std::size_t kOffsetReserved = 24;
inline constexpr std::size_t kOffsetReceiverSwVersion = 26;

}  // namespace zodadoz::codec
