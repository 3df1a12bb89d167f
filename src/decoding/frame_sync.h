// Frame synchroniser: sets the leading block aside, hunts for the sync bytes,
// collects header and body, checks CRC and length, runs the decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/diagnostics.h"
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

struct DecoderState;

// What a byte completed.
enum class FeedResult {
  kConsumed,      // stored; nothing complete yet (or a byte outside any frame)
  kFrame,         // a frame passed its checks and its decoder ran
  kLeadingBlock,  // the 128th byte of the file: the leading block is complete
  kFailed,        // a bad frame (logged): the decode must stop
};

// Feeds the next byte of the raw data file; `first_byte` is true for the
// first byte of the file only, which restarts the synchroniser.
FeedResult FeedByte(DecoderState* decoder, std::uint8_t byte, bool first_byte, const LogSink& log);

// Takes from the start of `bytes` the header or body bytes that the current
// frame still waits for, short of the one that completes the header or the
// body, and stores them as FeedByte would, for which they would each be
// kConsumed. Returns how many it took: 0 in every other state. The byte feed hands
// whole runs to it so that a byte in the middle of a frame costs a copy, not
// a call; every byte that can complete, reject or announce anything still
// goes through FeedByte.
std::size_t TakeFrameBytes(DecoderState* decoder, const std::uint8_t* bytes, std::size_t count);

}  // namespace zodadoz
