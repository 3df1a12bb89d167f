// Frame synchroniser: sets the leading block aside, hunts for the sync bytes,
// collects header and body, checks CRC and length, runs the decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "codec/frame_layout.h"

namespace zodadoz {

enum class SyncState : std::uint8_t { kHunt, kSync1, kSync2, kSync3, kHeader, kBody, kCrc };

struct FrameSyncState {
  SyncState state;
  std::uint8_t frame[codec::kFrameBufferSize];
  std::uint32_t header_count;
  std::uint32_t body_count;
  std::uint32_t crc_count;
  std::uint32_t computed_crc;
  std::uint8_t lead[codec::kLeadingBlockSize];
  std::uint32_t lead_count;
  bool lead_complete;
};

// Result codes of FeedByte.
inline constexpr int kFeedConsumed = 0;
inline constexpr int kFeedFrame = 1;
inline constexpr int kFeedLeadingBlock = 2;
inline constexpr int kFeedFailed = -1;

// Feeds the next byte of the raw data file; `first_byte` is true for the
// first byte of the file only. Works on the decoder state of the library
// context.
int FeedByte(std::uint8_t byte, bool first_byte);

// Takes from the start of `bytes` the header or body bytes that the current
// frame still waits for, short of the one that completes the header or the
// body, and stores them as FeedByte would, for which they would each return
// 0. Returns how many it took: 0 in every other state. The byte feed hands
// whole runs to it so that a byte in the middle of a frame costs a copy, not
// a call; every byte that can complete, reject or announce anything still
// goes through FeedByte.
std::size_t TakeFrameBytes(const std::uint8_t* bytes, std::size_t count);

}  // namespace zodadoz
