// Frames as the synchroniser holds them when it runs a decoder: the whole
// 2048-byte buffer with sync, header, body and CRC, zeros after.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "codec/byte_writers.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "support/test_files.h"

namespace zodadoz::testing {

using FrameBuffer = std::array<std::uint8_t, codec::kFrameBufferSize>;

inline FrameBuffer MakeFrameBuffer(std::uint16_t message_id, const codec::Bytes& body,
                                   codec::FrameHeaderFields header = {}) {
  header.message_id = message_id;
  const codec::Bytes frame = codec::EncodeFrame(header, body);
  FrameBuffer buffer{};
  std::copy(frame.begin(), frame.end(), buffer.begin());
  return buffer;
}

// The diagnostics of a log sink without a log file, which go to standard
// error.
class StderrCapture {
 public:
  StderrCapture() : stream_(CapturedStream::kStderr) {}
  std::string Stop() { return stream_.Stop(); }

 private:
  CapturedStream stream_;
};

}  // namespace zodadoz::testing
