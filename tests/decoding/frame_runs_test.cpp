// The byte feed stores the bytes in the middle of a frame in runs
// (TakeFrameBytes) and gives only the others to FeedByte; the two ways must
// be indistinguishable, wherever the runs are cut.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/decoder_state.h"
#include "decoding/frame_sync.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using codec::Bytes;

struct FeedOutcome {
  std::vector<std::pair<std::size_t, FeedResult>> results;  // byte index, result not kConsumed
  std::string warnings;
  Bytes frame;  // the synchroniser's buffer at the end
};

// Feeds `stream` in blocks of `block_sizes` (cycled); 0 means byte by byte.
FeedOutcome Feed(const Bytes& stream, const std::vector<std::size_t>& block_sizes) {
  DecoderState decoder{};
  FeedOutcome outcome;
  testing::CapturedStream err(testing::CapturedStream::kStderr);
  std::size_t block_start = 0;
  for (std::size_t b = 0; block_start < stream.size(); ++b) {
    const std::size_t size = block_sizes.empty() ? 1 : block_sizes[b % block_sizes.size()];
    const std::size_t end = std::min(stream.size(), block_start + size);
    for (std::size_t i = block_start; i < end; ++i) {
      if (!block_sizes.empty() && i > 0) i += TakeFrameBytes(&decoder, stream.data() + i, end - i);
      if (i == end) break;
      const FeedResult result = FeedByte(&decoder, stream[i], i == 0, LogSink());
      if (result != FeedResult::kConsumed) outcome.results.emplace_back(i, result);
    }
    block_start = end;
  }
  outcome.warnings = err.Stop();
  const std::uint8_t* frame = decoder.sync.frame;
  outcome.frame.assign(frame, frame + codec::kFrameBufferSize);
  return outcome;
}

Bytes Frame(std::uint16_t id, const Bytes& body) {
  codec::FrameHeaderFields header;
  header.message_id = id;
  return codec::EncodeFrame(header, body);
}

void Append(Bytes* out, const Bytes& part) { out->insert(out->end(), part.begin(), part.end()); }

// Every kind of event the synchroniser knows, several times over: frames of
// all sizes, an empty body, stray bytes, broken sync sequences, a wrong
// header length, a bad CRC, an over-long length, and a frame cut off by the
// end of the stream.
Bytes MixedStream() {
  Bytes stream = codec::EncodeLeadingBlock({});
  std::vector<codec::RangeCmpObservation> channels(12);
  for (std::size_t i = 0; i < channels.size(); ++i) {
    channels[i].prn = static_cast<std::uint8_t>(i + 1);
    channels[i].pseudorange = 2.1e7 + 1000.0 * static_cast<double>(i);
  }
  for (int round = 0; round < 3; ++round) {
    Append(&stream, Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody(channels)));
    Append(&stream, Frame(codec::kTime, codec::EncodePlainBody(44)));
    Append(&stream, Frame(999, {}));  // unknown, empty body
    Append(&stream, {0x01, 0xAA, 0x44, 0x13, 0xAA, 0xAA, 0x44, 0x12, 0x1D, 0x55});
    Bytes bad_crc = Frame(codec::kFileHdr, codec::EncodePlainBody(104, 0x33));
    bad_crc[40] ^= 0x08;
    Append(&stream, bad_crc);
    Bytes too_long = Frame(codec::kTime, codec::EncodePlainBody(44));
    too_long[codec::kOffsetMessageLength] = 0xE1;  // 2017
    too_long[codec::kOffsetMessageLength + 1] = 0x07;
    Append(&stream, too_long);
  }
  const Bytes last = Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody(channels));
  stream.insert(stream.end(), last.begin(), last.begin() + 200);
  return stream;
}

TEST(FrameRunsTest, RunsAndSingleBytesGiveTheSameResultsMessagesAndBuffer) {
  const Bytes stream = MixedStream();
  const FeedOutcome one_by_one = Feed(stream, {});
  ASSERT_FALSE(one_by_one.results.empty());
  std::mt19937 random(97);
  std::vector<std::vector<std::size_t>> cuts = {{1}, {2}, {27}, {64 * 1024}};
  for (int i = 0; i < 8; ++i) {
    std::vector<std::size_t> sizes(7);
    for (std::size_t& size : sizes) size = 1 + random() % 700;
    cuts.push_back(sizes);
  }
  for (const std::vector<std::size_t>& sizes : cuts) {
    const FeedOutcome in_runs = Feed(stream, sizes);
    EXPECT_EQ(in_runs.results, one_by_one.results) << "first block " << sizes[0];
    EXPECT_EQ(in_runs.warnings, one_by_one.warnings) << "first block " << sizes[0];
    EXPECT_EQ(in_runs.frame, one_by_one.frame) << "first block " << sizes[0];
  }
}

}  // namespace
}  // namespace zodadoz
