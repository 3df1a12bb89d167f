// Layout of the receiver's raw data file: a 128-byte leading block, then
// frames of sync bytes, a 28-byte header, a body and a CRC-32.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zodadoz::codec {

inline constexpr std::size_t kLeadingBlockSize = 128;
inline constexpr std::uint8_t kSync1 = 0xAA;
inline constexpr std::uint8_t kSync2 = 0x44;
inline constexpr std::uint8_t kSync3 = 0x12;
inline constexpr std::uint8_t kHeaderLength = 28;  // also the body offset
inline constexpr std::size_t kMaxMessageLength = 2016;
inline constexpr std::size_t kCrcLength = 4;
inline constexpr std::size_t kFrameBufferSize = 2048;  // header + 2016 + CRC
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

// Message IDs the library knows.
enum MessageId : std::uint16_t {
  kIonUtc = 8,
  kVersion = 37,
  kRawEphem = 41,
  kBestPos = 42,
  kRange = 43,
  kTime = 101,
  kRangeCmp = 140,
  kFileHdr = 147,
  kGroupDef = 148,
  kSiteDef = 153,
  kProjectDef = 156,
};

// Largest body of each message kind.
inline constexpr std::size_t kMaxIonUtc = 108;
inline constexpr std::size_t kMaxVersion = 868;
inline constexpr std::size_t kMaxRawEphem = 102;
inline constexpr std::size_t kMaxBestPos = 72;
inline constexpr std::size_t kMaxRange = 1764;
inline constexpr std::size_t kMaxTime = 44;
inline constexpr std::size_t kMaxRangeCmp = 964;
inline constexpr std::size_t kMaxFileHdr = 104;
inline constexpr std::size_t kMaxGroupDef = 936;
inline constexpr std::size_t kMaxSiteDef = 92;
inline constexpr std::size_t kMaxProjectDef = 96;

inline constexpr std::size_t kRangeCmpRecordSize = 24;
inline constexpr std::size_t kMaxObservations = 33;

}  // namespace zodadoz::codec
