// The program's frame reader over arbitrary bytes: its segments must follow
// one another from the first byte to the last, the leading block first, and
// every segment it calls a good frame must be one the library would accept.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "codec/crc32.h"
#include "codec/frame_layout.h"
#include "codec/frame_reader.h"

namespace {

// Reports the failed rule with the segment's offset, length and kind, then aborts, so the fuzzer
// records the input.
void Require(bool condition, const char* what, const zodadoz::codec::RawSegment& segment) {
  if (condition) return;
  std::fprintf(stderr, "frame reader: %s (segment at %zu, %zu bytes, kind %d)\n", what,
               segment.offset, segment.length, static_cast<int>(segment.kind));
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace codec = zodadoz::codec;
  codec::FrameReader reader(data, size);
  codec::RawSegment segment;
  // The offset where the next segment must start, which is also the number of bytes covered so
  // far.
  std::size_t next = 0;
  bool first = true;
  while (reader.Next(&segment)) {
    Require(segment.offset == next, "segments are not contiguous", segment);
    // The earlier checks keep next at or below size, so size - next cannot wrap.
    Require(segment.length > 0 && segment.length <= size - next, "segment length", segment);
    // True only for the first segment, so exactly one leading block is allowed, and only at the
    // front.
    Require((segment.kind == codec::SegmentKind::kLeadingBlock) == first,
            "the leading block is the first segment and only that", segment);
    if (segment.kind == codec::SegmentKind::kFrame) {
      const std::uint8_t* frame = data + segment.offset;
      const std::size_t body = codec::FrameBodyLength(frame);
      Require(body <= codec::kMaxMessageLength, "good frame over the length limit", segment);
      Require(segment.length == codec::kHeaderLength + body + codec::kCrcLength,
              "good frame length", segment);
      const std::size_t covered = codec::kHeaderLength + body;
      // The CRC is the four little-endian bytes right after the header and body, which it covers.
      const std::uint32_t crc = static_cast<std::uint32_t>(frame[covered]) |
                                static_cast<std::uint32_t>(frame[covered + 1]) << 8 |
                                static_cast<std::uint32_t>(frame[covered + 2]) << 16 |
                                static_cast<std::uint32_t>(frame[covered + 3]) << 24;
      Require(crc == codec::BlockCrc32(covered, frame), "good frame with a bad CRC", segment);
      const auto limit = codec::MessageBodyLimit(codec::FrameMessageId(frame));
      // A message ID with no limit of its own is held only to kMaxMessageLength.
      Require(!limit || body <= *limit, "good frame over its message's limit", segment);
    }
    next += segment.length;
    first = false;
  }
  // An empty input gives no segments and passes; otherwise the segments must end exactly at the
  // last byte.
  Require(next == size, "segments do not reach the end", segment);
  return 0;
}
