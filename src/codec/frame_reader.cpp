/*
 * Cuts an in-memory raw file into consecutive segments and classifies each frame, with small
 * helpers that read header fields at the frame_layout offsets. Next moves position_ forward by the
 * length of each segment it returns. Offset 0 always yields the leading block. A position where a
 * header starts goes to ReadFrameAt, and anything else becomes stray bytes up to the next header
 * start. When a frame's length or CRC is damaged, ReadFrameAt calls NextGoodFrame, which runs
 * GoodFrameAt's full length and CRC check, to decide where that frame ends.
 */
#include "codec/frame_reader.h"

#include <algorithm>

#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "codec/frame_layout.h"

namespace zodadoz::codec {

std::optional<std::size_t> MessageBodyLimit(std::uint16_t message_id) {
  const MessageKind* kind = FindMessageKind(message_id);
  if (kind == nullptr) return std::nullopt;
  return kind->largest_body;
}

std::uint16_t FrameMessageId(const std::uint8_t* frame) {
  return ReadU16(frame + kOffsetMessageId);
}

std::uint16_t FrameBodyLength(const std::uint8_t* frame) {
  return ReadU16(frame + kOffsetMessageLength);
}

std::uint16_t FrameGpsWeek(const std::uint8_t* frame) { return ReadU16(frame + kOffsetGpsWeek); }

std::uint32_t FrameGpsMilliseconds(const std::uint8_t* frame) {
  return ReadU32(frame + kOffsetGpsMilliseconds);
}

bool FrameReader::FrameStartsAt(std::size_t at) const {
  // The bounds test comes first so that the four byte reads never pass size_. The fourth byte must
  // equal the header length.
  return at + 4 <= size_ && data_[at] == kSync1 && data_[at + 1] == kSync2 &&
         data_[at + 2] == kSync3 && data_[at + 3] == kHeaderLength;
}

bool FrameReader::GoodFrameAt(std::size_t at) const {
  // FrameStartsAt guarantees only four bytes, so the whole header must fit before the length field
  // is read.
  if (!FrameStartsAt(at) || at + kHeaderLength > size_) return false;
  const std::size_t body = FrameBodyLength(data_ + at);
  if (body > kMaxMessageLength) return false;
  const std::size_t covered = kHeaderLength + body;
  if (at + covered + kCrcLength > size_) return false;
  // The CRC covers the header and body, and the stored value sits right after them.
  return BlockCrc32(covered, data_ + at) == ReadU32(data_ + at + covered);
}

std::size_t FrameReader::NextGoodFrame(std::size_t from) const {
  for (std::size_t at = from; at < size_; ++at) {
    // The cheap test on the first sync byte skips most offsets before the full CRC check runs.
    if (data_[at] == kSync1 && GoodFrameAt(at)) return at;
  }
  return size_;
}

RawSegment FrameReader::ReadFrameAt(std::size_t at) const {
  RawSegment segment;
  segment.offset = at;
  // Fewer bytes than a header remain, so the segment takes the rest of the file.
  if (at + kHeaderLength > size_) {
    segment.kind = SegmentKind::kTruncatedFrame;
    segment.length = size_ - at;
    return segment;
  }
  const std::size_t body = FrameBodyLength(data_ + at);
  const std::size_t end = at + kHeaderLength + body + kCrcLength;
  segment.kind = SegmentKind::kBadFrame;
  if (body > kMaxMessageLength) {
    // The length itself is damaged: whatever follows up to the next good
    // frame belongs to this frame.
    segment.fault = FrameFault::kLengthOverFrameLimit;
    segment.length = NextGoodFrame(at + 1) - at;
    return segment;
  }
  // The frame would run past the end. If a good frame follows, this frame's length must be wrong,
  // so it is bad up to that frame. Otherwise it is truncated and runs to the end.
  if (end > size_) {
    const std::size_t next = NextGoodFrame(at + 1);
    segment.kind = next < size_ ? SegmentKind::kBadFrame : SegmentKind::kTruncatedFrame;
    segment.fault = next < size_ ? FrameFault::kCrcMismatch : FrameFault::kNone;
    segment.length = next - at;
    return segment;
  }
  const std::size_t covered = kHeaderLength + body;
  if (BlockCrc32(covered, data_ + at) != ReadU32(data_ + at + covered)) {
    segment.fault = FrameFault::kCrcMismatch;
    // When another frame begins right where this one ends, only the contents
    // are damaged; otherwise the length is wrong too and the frame runs up to
    // the next good frame.
    const bool intact = end == size_ || FrameStartsAt(end);
    // With body 100 and the header length 28, end is at + 28 + 100 + kCrcLength. If a header
    // starts exactly there, only this frame is condemned.
    segment.length = (intact ? end : NextGoodFrame(at + 1)) - at;
    return segment;
  }
  segment.length = end - at;
  const std::optional<std::size_t> limit = MessageBodyLimit(FrameMessageId(data_ + at));
  // A message ID missing from the table has no limit and passes as kFrame. An over-limit body
  // keeps the kBadFrame kind set above.
  if (limit && body > *limit) {
    segment.fault = FrameFault::kBodyOverMessageLimit;
  } else {
    segment.kind = SegmentKind::kFrame;
  }
  return segment;
}

bool FrameReader::Next(RawSegment* segment) {
  if (position_ >= size_) return false;
  // Every segment is at least one byte long, so position_ is zero only on the first call.
  if (position_ == 0) {
    *segment = RawSegment{SegmentKind::kLeadingBlock, FrameFault::kNone, 0,
                          std::min(size_, kLeadingBlockSize)};
  } else if (FrameStartsAt(position_)) {
    *segment = ReadFrameAt(position_);
  } else {
    // The scan stops at any header start, good or not, and that header is then handled by
    // ReadFrameAt on the next call.
    std::size_t end = position_ + 1;
    while (end < size_ && !FrameStartsAt(end)) ++end;
    *segment = RawSegment{SegmentKind::kStrayBytes, FrameFault::kNone, position_, end - position_};
  }
  position_ += segment->length;
  return true;
}

}  // namespace zodadoz::codec
