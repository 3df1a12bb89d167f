// Splits a raw data file held in memory into its leading block, its frames
// and whatever lies between them, so that a tool can rewrite a file frame by
// frame. The library itself reads byte by byte through its synchroniser; this
// reader recognises the same frames (sync bytes, 28-byte header, body of at
// most 2016 bytes, CRC-32) and also says why a frame would be refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zodadoz::codec {

enum class SegmentKind {
  kLeadingBlock,    // the first 128 bytes (fewer in a short file)
  kFrame,           // a complete frame that passes every check
  kBadFrame,        // a frame the library would refuse (see FrameFault)
  kStrayBytes,      // bytes that do not begin a frame
  kTruncatedFrame,  // a frame cut off by the end of the file
};

enum class FrameFault {
  kNone,
  kCrcMismatch,
  kLengthOverFrameLimit,  // message length above 2016
  kBodyOverMessageLimit,  // CRC good, but longer than its message allows
};

struct RawSegment {
  SegmentKind kind = SegmentKind::kStrayBytes;
  FrameFault fault = FrameFault::kNone;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Largest body the library accepts for a message ID it knows.
std::optional<std::size_t> MessageBodyLimit(std::uint16_t message_id);

// Header fields of a frame that starts at `frame` (28 header bytes present).
std::uint16_t FrameMessageId(const std::uint8_t* frame);
std::uint16_t FrameBodyLength(const std::uint8_t* frame);
std::uint16_t FrameGpsWeek(const std::uint8_t* frame);
std::uint32_t FrameGpsMilliseconds(const std::uint8_t* frame);

class FrameReader {
 public:
  FrameReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next segment in file order; false once the whole file was handed out.
  // Segments are contiguous and cover every byte exactly once.
  bool Next(RawSegment* segment);

 private:
  // True when a frame header (sync bytes and header length) starts at `at`.
  bool FrameStartsAt(std::size_t at) const;
  // True when a frame that passes its CRC and length check starts at `at`.
  bool GoodFrameAt(std::size_t at) const;
  // The first good frame start after `from`, or the end of the file.
  std::size_t NextGoodFrame(std::size_t from) const;
  RawSegment ReadFrameAt(std::size_t at) const;

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace zodadoz::codec
