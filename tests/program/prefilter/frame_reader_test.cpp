/*
 * Checks how FrameReader splits a raw file into segments: leading block, good frames, stray bytes,
 * bad frames with their fault, and a truncated tail. ExpectSegments calls Next until it returns
 * false and compares each segment's kind, fault, offset and length with an expected list.
 * ThreeFrames builds the file the tests damage and remembers where each frame starts.
 */
#include "codec/frame_reader.h"

#include <gtest/gtest.h>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "prefilter/raw_fixture.h"

namespace zodadoz::testing {
namespace {

using codec::FrameFault;
using codec::SegmentKind;

struct Expected {
  SegmentKind kind;
  FrameFault fault;
  std::size_t offset;
  std::size_t length;
};

void ExpectSegments(const codec::Bytes& file, const std::vector<Expected>& expected) {
  codec::FrameReader reader(file.data(), file.size());
  codec::RawSegment segment;
  std::size_t i = 0;
  // An extra segment stops the test at once, and the final count check catches segments that never
  // came.
  while (reader.Next(&segment)) {
    ASSERT_LT(i, expected.size()) << "extra segment at " << segment.offset;
    EXPECT_EQ(segment.kind, expected[i].kind) << "segment " << i;
    EXPECT_EQ(segment.fault, expected[i].fault) << "segment " << i;
    EXPECT_EQ(segment.offset, expected[i].offset) << "segment " << i;
    EXPECT_EQ(segment.length, expected[i].length) << "segment " << i;
    ++i;
  }
  EXPECT_EQ(i, expected.size());
}

// Leading block, then frames A, B, C of RANGECMP with one channel each.
struct ThreeFrames {
  // The leading block is 128 bytes long, as the first expected segment shows, so frame A starts at
  // 128.
  codec::Bytes file = FixtureLeadingBlock();
  std::size_t a = 0, b = 0, c = 0, end = 0;

  ThreeFrames() {
    a = file.size();
    AppendRangeCmp(&file, kFixtureStart, {3});
    b = file.size();
    AppendRangeCmp(&file, kFixtureStart + 1000, {3});
    c = file.size();
    AppendRangeCmp(&file, kFixtureStart + 2000, {3});
    end = file.size();
  }
};

TEST(FrameReaderTest, SplitsLeadingBlockFramesStrayBytesAndTruncatedTail) {
  ThreeFrames f;
  // Stray bytes between A and B, one of them a lone sync byte; C cut short.
  const codec::Bytes stray = {0x01, codec::kSync1, 0x02};
  // Inserting three bytes at B moves B and C three bytes later, which is why f.b + 3 and f.c + 3
  // appear below.
  f.file.insert(f.file.begin() + static_cast<long>(f.b), stray.begin(), stray.end());
  // Dropping the last ten bytes leaves C as a truncated frame of frame - 10 bytes.
  f.file.resize(f.file.size() - 10);
  const std::size_t frame = f.b - f.a;
  // The lone sync byte starts no frame, so all three stray bytes come out as one segment.
  ExpectSegments(f.file, {{SegmentKind::kLeadingBlock, FrameFault::kNone, 0, 128},
                          {SegmentKind::kFrame, FrameFault::kNone, f.a, frame},
                          {SegmentKind::kStrayBytes, FrameFault::kNone, f.b, 3},
                          {SegmentKind::kFrame, FrameFault::kNone, f.b + 3, frame},
                          {SegmentKind::kTruncatedFrame, FrameFault::kNone, f.c + 3, frame - 10}});
}

TEST(FrameReaderTest, CorruptBodyEndsWhereItsLengthSays) {
  ThreeFrames f;
  // One flipped bit, 10 bytes into B's body, breaks its CRC. B's length field is intact, so the
  // bad frame spans exactly B's bytes and C is still read as good.
  f.file[f.b + codec::kHeaderLength + 10] ^= 0x40;
  ExpectSegments(f.file, {{SegmentKind::kLeadingBlock, FrameFault::kNone, 0, 128},
                          {SegmentKind::kFrame, FrameFault::kNone, f.a, f.b - f.a},
                          {SegmentKind::kBadFrame, FrameFault::kCrcMismatch, f.b, f.c - f.b},
                          {SegmentKind::kFrame, FrameFault::kNone, f.c, f.end - f.c}});
}

// A damaged length field makes the frame run to the next good frame, so
// that no good frame is swallowed by it.
TEST(FrameReaderTest, DamagedLengthRunsToTheNextGoodFrame) {
  for (const std::uint16_t length : {std::uint16_t{40}, std::uint16_t{200}, std::uint16_t{3000}}) {
    ThreeFrames f;
    // The length is written low byte first, little-endian.
    f.file[f.b + codec::kOffsetMessageLength] = static_cast<std::uint8_t>(length);
    f.file[f.b + codec::kOffsetMessageLength + 1] = static_cast<std::uint8_t>(length >> 8);
    // A length above 2016 is refused outright. With 40 or 200 the CRC check fails instead. Either
    // way, the bad frame ends where C begins.
    const FrameFault fault =
        length > 2016 ? FrameFault::kLengthOverFrameLimit : FrameFault::kCrcMismatch;
    ExpectSegments(f.file, {{SegmentKind::kLeadingBlock, FrameFault::kNone, 0, 128},
                            {SegmentKind::kFrame, FrameFault::kNone, f.a, f.b - f.a},
                            {SegmentKind::kBadFrame, fault, f.b, f.c - f.b},
                            {SegmentKind::kFrame, FrameFault::kNone, f.c, f.end - f.c}});
  }
}

TEST(FrameReaderTest, GoodCrcButBodyLongerThanItsMessageAllows) {
  codec::Bytes file = FixtureLeadingBlock();
  codec::FrameHeaderFields header;
  header.message_id = codec::kRangeCmp;
  // The CRC is correct, so only the message limit refuses this body, which exceeds kMaxRangeCmp by
  // one byte. The bad frame then runs to the end of the file.
  codec::AppendFrame(&file, header, codec::Bytes(codec::kMaxRangeCmp + 1, 0));
  ExpectSegments(
      file, {{SegmentKind::kLeadingBlock, FrameFault::kNone, 0, 128},
             {SegmentKind::kBadFrame, FrameFault::kBodyOverMessageLimit, 128, file.size() - 128}});
}

}  // namespace
}  // namespace zodadoz::testing
