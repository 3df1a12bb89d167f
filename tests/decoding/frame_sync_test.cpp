/*
 * Tests the frame synchroniser by feeding whole streams through FeedByte one byte at a time and
 * checking two things: which byte indexes return something other than kConsumed, and the exact
 * text written to standard error. Each stream starts with a 128-byte leading block, reported at
 * index 127. After it the synchroniser hunts for the sync bytes, reads the header, refuses
 * over-long lengths, checks the CRC and then runs the message's own length check and decoder. The
 * fixture keeps one decoder per test, so a later FeedStream call starts from the state an earlier
 * call left, and tests read decoded headers and messages straight from decoder_.
 */
#include "decoding/frame_sync.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/decoder_state.h"
#include "support/test_files.h"

namespace zodadoz {
namespace {

using codec::Bytes;

using Results = std::vector<std::pair<std::size_t, FeedResult>>;

// What feeding a whole stream produced: every result other than kConsumed
// with the index of the byte that gave it, and everything written to
// standard error.
struct FeedOutcome {
  Results results;
  std::string warnings;
};

// A decoder of its own for each test; its state carries over from one
// stream to the next, as it does from file to file.
class FrameSyncTest : public ::testing::Test {
 protected:
  // Standard error is captured around the whole loop so every warning from every byte lands in one
  // string, in order. Only non-kConsumed results are recorded, each paired with the index of the
  // byte that produced it.
  FeedOutcome FeedStream(const Bytes& bytes) {
    FeedOutcome outcome;
    testing::CapturedStream err(testing::CapturedStream::kStderr);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // i == 0 marks the first byte of a file; FirstByteOfAFileRestartsTheSynchroniser relies on
      // this to reset the synchroniser even when the previous call ended inside a frame.
      const FeedResult result = FeedByte(&decoder_, bytes[i], i == 0, LogSink());
      if (result != FeedResult::kConsumed) outcome.results.emplace_back(i, result);
    }
    outcome.warnings = err.Stop();
    return outcome;
  }

  // Value-initialised, so each test starts from zeroed state; it is never reset between FeedStream
  // calls within one test.
  DecoderState decoder_{};
};

// The tests treat this block as exactly 128 bytes: offsets such as 127 + frame.size() only land on
// a frame's last byte if it is.
Bytes Lead() { return codec::EncodeLeadingBlock({}); }

// Only the message ID differs from the default header. Tests that expect one warning per body byte
// first assert that the fill never equals kSync1.
Bytes Frame(std::uint16_t id, std::size_t body_length, std::uint8_t fill = 0x01) {
  codec::FrameHeaderFields header;
  header.message_id = id;
  return codec::EncodeFrame(header, Bytes(body_length, fill));
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Builds the exact line printed when sync byte number `which` does not match, with the byte as two
// lowercase hex digits, e.g. SyncWarning(2, 0xAA) gives "...missing sync2 (aa)".
std::string SyncWarning(int which, std::uint8_t byte) {
  char line[64];
  std::snprintf(line, sizeof line, "zodadoz: Warning: missing sync%d (%02x)\n", which, byte);
  return line;
}

TEST_F(FrameSyncTest, LeadingBlockIsSplitIntoItsFields) {
  struct Case {
    const char* model;
    const char* expected_model;
  };
  // Models of 3, 7 and 0 characters check that the model field ends at its text, including when
  // the field is empty.
  for (const Case& c : {Case{"VLM", "VLM"}, Case{"ABCDEFG", "ABCDEFG"}, Case{"", ""}}) {
    codec::LeadingBlockFields fields;
    fields.agency = "AGENCY01";
    fields.observer = "OBSERV02";
    fields.other_text = "other";
    fields.model = c.model;
    fields.tail = std::string(57, 'T');
    Bytes lead = codec::EncodeLeadingBlock(fields);
    // Byte 60 and bytes 68 to 70 are overwritten after encoding, so the decoder's separate fields
    // for them receive values the test chose, whatever the encoder put there.
    lead[60] = 0x7F;
    lead[68] = 1;
    lead[69] = 2;
    lead[70] = 3;

    const FeedOutcome outcome = FeedStream(lead);
    EXPECT_EQ(outcome.results, (Results{{127, FeedResult::kLeadingBlock}}));
    EXPECT_EQ(outcome.warnings, "");
    const LeadingBlock& block = decoder_.messages.leading_block;
    // lead_text holds the first 60 bytes followed by a terminator, so byte 60 is reachable only
    // through lead_byte_60.
    EXPECT_EQ(std::memcmp(block.lead_text, lead.data(), 60), 0);
    EXPECT_EQ(block.lead_text[60], '\0');
    EXPECT_EQ(block.lead_byte_60, 0x7F);
    EXPECT_STREQ(block.lead_model, c.expected_model);
    EXPECT_EQ(block.lead_bytes_68[0], 1);
    EXPECT_EQ(block.lead_bytes_68[2], 3);
    EXPECT_EQ(std::string(block.lead_tail), std::string(57, 'T'));
  }
}

// Whatever the first 128 bytes hold, even sync bytes, they are the leading
// block; hunting starts right after it.
TEST_F(FrameSyncTest, FirstBytesAreTheLeadingBlockWhateverTheyHold) {
  // All 128 leading bytes are sync-1 bytes, yet none starts a frame; the only warning comes from
  // the following frame's unknown ID.
  const Bytes stream = Concat({Bytes(128, codec::kSync1), Frame(999, 0)});
  const FeedOutcome outcome = FeedStream(stream);
  EXPECT_EQ(outcome.results,
            (Results{{127, FeedResult::kLeadingBlock}, {stream.size() - 1, FeedResult::kFrame}}));
  EXPECT_EQ(outcome.warnings, "zodadoz: Warning: Unknown message ID (999)\n");
}

// A frame placed at byte 0 is swallowed: its first 128 bytes become the leading block. Every
// remaining byte of it fails as sync 1 and warns, until the second frame's sync is found.
TEST_F(FrameSyncTest, FileStartingWithAFrameLosesItToTheLeadingBlock) {
  const Bytes first = Frame(999, 200);
  const Bytes second = Frame(codec::kTime, 44);
  // Every byte of the first frame after byte 127 is warned about once.
  std::string expected;
  for (std::size_t i = 128; i < first.size(); ++i) {
    ASSERT_NE(first[i], codec::kSync1) << "fixture must not hold a sync byte here";
    expected += SyncWarning(1, first[i]);
  }
  const Bytes stream = Concat({first, second});
  const FeedOutcome outcome = FeedStream(stream);
  EXPECT_EQ(outcome.results,
            (Results{{127, FeedResult::kLeadingBlock}, {stream.size() - 1, FeedResult::kFrame}}));
  EXPECT_EQ(outcome.warnings, expected);
  // The header holds the second frame's ID, which shows the first frame never produced a decoded
  // header.
  EXPECT_EQ(decoder_.header.message_id, codec::kTime);
}

// A broken frame start is skipped byte by byte; the byte that broke the
// sync is not tried again as a sync 1, and the next good frame decodes.
TEST_F(FrameSyncTest, BrokenFrameStartsAreSkipped) {
  struct Case {
    Bytes start;
    std::string warnings;
  };
  // Traces: in the first case, the first 0xAA is sync 1 and the second fails as sync 2; because it
  // is not retried, 44 12 1C 07 each fail as sync 1. In the second case a complete sync is
  // followed by a header-length byte 0x1D, which is dropped without a warning, so only 0x05 warns.
  // In the third case 0x13 fails sync 3. In the fourth case 0x45 fails sync 2.
  const Case cases[] = {
      {{0xAA, 0xAA, 0x44, 0x12, 0x1C, 0x07},
       SyncWarning(2, 0xAA) + SyncWarning(1, 0x44) + SyncWarning(1, 0x12) + SyncWarning(1, 0x1C) +
           SyncWarning(1, 0x07)},
      {{0xAA, 0x44, 0x12, 0x1D, 0x05}, SyncWarning(1, 0x05)},
      {{0xAA, 0x44, 0x13, 0x07}, SyncWarning(3, 0x13) + SyncWarning(1, 0x07)},
      {{0xAA, 0x45}, SyncWarning(2, 0x45)},
  };
  // The good frame must still decode after each broken start, which is checked as a kFrame result
  // on the last byte.
  const Bytes good = Frame(codec::kTime, 44);
  for (const Case& c : cases) {
    const Bytes stream = Concat({Lead(), c.start, good});
    const FeedOutcome outcome = FeedStream(stream);
    EXPECT_EQ(outcome.results,
              (Results{{127, FeedResult::kLeadingBlock}, {stream.size() - 1, FeedResult::kFrame}}));
    EXPECT_EQ(outcome.warnings, c.warnings);
  }
}

// A lone 0xAA just before a frame makes the frame's own first byte fail as sync 2. Since that byte
// is not retried, the frame's sync is never seen and every later byte warns as a missing sync 1,
// so no frame result appears.
TEST_F(FrameSyncTest, AaAa4412LosesTheWholeFrame) {
  const Bytes lost = Frame(codec::kTime, 44, 0x02);
  std::string expected = SyncWarning(2, 0xAA);
  for (std::size_t i = 1; i < lost.size(); ++i) {
    ASSERT_NE(lost[i], codec::kSync1) << "fixture must not hold a sync byte here";
    expected += SyncWarning(1, lost[i]);
  }
  const FeedOutcome outcome = FeedStream(Concat({Lead(), {0xAA}, lost}));
  EXPECT_EQ(outcome.results, (Results{{127, FeedResult::kLeadingBlock}}));
  EXPECT_EQ(outcome.warnings, expected);
}

// Each field gets a distinct value, so a field read from the wrong offset or with the wrong width
// shows up as a mismatch.
TEST_F(FrameSyncTest, HeaderFieldsAreDecoded) {
  codec::FrameHeaderFields fields;
  fields.message_id = codec::kFileHdr;
  fields.message_type = 0x12;
  fields.port_address = 0x34;
  fields.sequence = 0x5678;
  fields.idle_time = 0x9A;
  fields.time_status = 160;
  fields.gps_week = 0xFEDC;
  fields.gps_milliseconds = 0xF0E1D2C3;
  fields.receiver_status = 0x01234567;
  fields.reserved = 0xBEEF;
  fields.receiver_sw_version = 0x4321;
  const Bytes stream = Concat({Lead(), codec::EncodeFrame(fields, Bytes(30, 0))});
  EXPECT_EQ(FeedStream(stream).results.back(),
            std::make_pair(stream.size() - 1, FeedResult::kFrame));

  const MessageHeader& h = decoder_.header;
  // The header length of 28 and the message length of 30 come from the encoder, not from the
  // fields set above.
  EXPECT_EQ(h.header_length, 28);
  EXPECT_EQ(h.message_id, codec::kFileHdr);
  EXPECT_EQ(h.message_type, 0x12);
  EXPECT_EQ(h.port_address, 0x34);
  EXPECT_EQ(h.message_length, 30);
  EXPECT_EQ(h.sequence, 0x5678);
  EXPECT_EQ(h.idle_time, 0x9A);
  EXPECT_EQ(h.time_status, 160u);
  EXPECT_EQ(h.gps_week, 0xFEDCu);
  EXPECT_EQ(h.gps_milliseconds, 0xF0E1D2C3u);
  EXPECT_EQ(h.receiver_status, 0x01234567u);
  EXPECT_EQ(h.reserved, 0xBEEF);
  EXPECT_EQ(h.receiver_sw_version, 0x4321);
}

TEST_F(FrameSyncTest, MessageLengthLimit) {
  // 2016 is the largest body accepted; ID 999 still decodes as a frame, with only the unknown-ID
  // warning.
  const Bytes at_limit = Frame(999, 2016);
  FeedOutcome outcome = FeedStream(Concat({Lead(), at_limit}));
  // Indices 0 to 127 are the lead, so 127 + at_limit.size() is the frame's last byte.
  EXPECT_EQ(outcome.results.back(), std::make_pair(127 + at_limit.size(), FeedResult::kFrame));
  EXPECT_EQ(outcome.warnings, "zodadoz: Warning: Unknown message ID (999)\n");

  // The length is refused as soon as the header is complete; hunting
  // resumes with the next byte.
  codec::FrameHeaderFields fields;
  fields.message_id = 999;
  // Only a header is written, claiming 2017 body bytes; the good frame follows it directly, which
  // works only because hunting restarts straight after the refused header.
  const Bytes over = codec::EncodeHeader(fields, 2017);
  const Bytes good = Frame(codec::kTime, 0);
  const Bytes stream = Concat({Lead(), over, good});
  outcome = FeedStream(stream);
  // kFailed lands on the header's last byte, 127 + over.size(), before any body byte is read.
  EXPECT_EQ(outcome.results, (Results{{127, FeedResult::kLeadingBlock},
                                      {127 + over.size(), FeedResult::kFailed},
                                      {stream.size() - 1, FeedResult::kFrame}}));
  EXPECT_EQ(outcome.warnings, "zodadoz: Warning: MSG Length (2017) is bigger than 2016\n");
}

TEST_F(FrameSyncTest, BodyOverItsMessageLimitIsRejectedBeforeDecoding) {
  struct Case {
    std::uint16_t id;
    int limit;
    const char* name;
  };
  const Case cases[] = {
      {8, 108, "IONUTC"},     {37, 868, "VERSION"}, {41, 102, "RAWEPHEM"},   {42, 72, "BESTPOS"},
      {43, 1764, "RANGE"},    {101, 44, "TIME"},    {140, 964, "RANGECMP"},  {147, 104, "FILEHDR"},
      {148, 936, "GROUPDEF"}, {153, 92, "SITEDEF"}, {156, 96, "PROJECTDEF"},
  };
  for (const Case& c : cases) {
    // A sentinel: if the failing frame reached a message decoder, the count would change, so it
    // staying 77 proves the limit check comes first.
    decoder_.messages.observations.obs_count = 77;  // a decoder run would change it
    // Each body is one byte over its message's own limit, e.g. 45 bytes for TIME, whose limit is
    // 44.
    const Bytes stream = Concat({Lead(), Frame(c.id, c.limit + 1, 0)});
    const FeedOutcome outcome = FeedStream(stream);
    EXPECT_EQ(outcome.results.back(), std::make_pair(stream.size() - 1, FeedResult::kFailed))
        << c.name;
    EXPECT_EQ(outcome.warnings, "zodadoz: Warning: " + std::string(c.name) + " (" +
                                    std::to_string(c.limit + 1) + ") is bigger than " +
                                    std::to_string(c.limit) + "\n");
    EXPECT_EQ(decoder_.messages.observations.obs_count, 77u) << c.name;
  }
}

TEST_F(FrameSyncTest, MessagesAtOrBelowTheirLimitAreDecoded) {
  // RANGECMP at its full 964 bytes: one observation, then padding.
  codec::RangeCmpObservation observation;
  observation.prn = 17;
  Bytes rangecmp = codec::EncodeRangeCmpBody({observation});
  // The zero padding after the single record brings the body exactly to the RANGECMP limit, and
  // the count field still yields one observation.
  rangecmp.resize(codec::kMaxRangeCmp, 0);
  codec::FrameHeaderFields fields;
  fields.message_id = codec::kRangeCmp;
  Bytes stream = Concat({Lead(), codec::EncodeFrame(fields, rangecmp)});
  FeedOutcome outcome = FeedStream(stream);
  EXPECT_EQ(outcome.results.back(), std::make_pair(stream.size() - 1, FeedResult::kFrame));
  EXPECT_EQ(outcome.warnings, "");
  EXPECT_EQ(decoder_.messages.observations.obs_count, 1u);
  EXPECT_EQ(decoder_.messages.observations.prn[0], 17);

  // The messages kept only for their length check, empty or full.
  const std::pair<std::uint16_t, std::size_t> plain[] = {{codec::kTime, codec::kMaxTime},
                                                         {codec::kFileHdr, codec::kMaxFileHdr},
                                                         {codec::kSiteDef, codec::kMaxSiteDef}};
  for (const auto& [id, limit] : plain) {
    // Each of these messages is tried with an empty body and with a body exactly at its limit;
    // both must decode without warnings.
    for (std::size_t length : {std::size_t{0}, limit}) {
      stream = Concat({Lead(), Frame(id, length)});
      outcome = FeedStream(stream);
      EXPECT_EQ(outcome.results.back(), std::make_pair(stream.size() - 1, FeedResult::kFrame))
          << id;
      EXPECT_EQ(outcome.warnings, "") << id;
    }
  }
}

TEST_F(FrameSyncTest, CrcMismatchIsReportedWithBothValues) {
  Bytes bad = Frame(codec::kTime, 44);
  // Byte 40 lies inside the 44-byte body, so sync, header and length stay valid and only the CRC
  // check fails.
  bad[40] ^= 0x10;
  // The CRC covers every byte before the trailing CRC field; the expected line is built from the
  // computed and stored values, so it matches whatever the bit flip produces.
  const std::size_t covered = bad.size() - codec::kCrcLength;
  char expected[128];
  std::snprintf(expected, sizeof expected,
                "zodadoz: Warning: CRC is not match, cal crc = %08x: rec crc = %08x\n",
                codec::BlockCrc32(covered, bad.data()), codec::ReadU32(&bad[covered]));

  const Bytes stream = Concat({Lead(), bad, Frame(codec::kTime, 44)});
  const FeedOutcome outcome = FeedStream(stream);
  // The bad frame fails on its last byte, and the frame right after it still decodes.
  EXPECT_EQ(outcome.results, (Results{{127, FeedResult::kLeadingBlock},
                                      {127 + bad.size(), FeedResult::kFailed},
                                      {stream.size() - 1, FeedResult::kFrame}}));
  EXPECT_EQ(outcome.warnings, expected);
}

TEST_F(FrameSyncTest, FrameCutOffByTheEndOfTheFileIsSilent) {
  const Bytes frame = Frame(codec::kTime, 44);
  // Cuts just after the sync bytes, inside the header, inside the body, and one byte short of a
  // full frame; none of them produces a result or a warning.
  for (std::size_t kept : {std::size_t{3}, std::size_t{20}, std::size_t{50}, frame.size() - 1}) {
    const FeedOutcome outcome =
        FeedStream(Concat({Lead(), Bytes(frame.begin(), frame.begin() + kept)}));
    EXPECT_EQ(outcome.results, (Results{{127, FeedResult::kLeadingBlock}})) << kept;
    EXPECT_EQ(outcome.warnings, "") << kept;
  }
}

// A new file restarts the leading block and the hunt, even when the last
// file ended inside a frame.
TEST_F(FrameSyncTest, FirstByteOfAFileRestartsTheSynchroniser) {
  const Bytes frame = Frame(codec::kTime, 44);
  // This first file ends 40 bytes into a frame, leaving the synchroniser mid-frame for the next
  // call.
  FeedStream(Concat({Lead(), Bytes(frame.begin(), frame.begin() + 40)}));

  const Bytes stream = Concat({Lead(), frame});
  const FeedOutcome outcome = FeedStream(stream);
  EXPECT_EQ(outcome.results,
            (Results{{127, FeedResult::kLeadingBlock}, {stream.size() - 1, FeedResult::kFrame}}));
  // No warning means the restart dropped the unfinished frame completely rather than treating the
  // new lead as its continuation.
  EXPECT_EQ(outcome.warnings, "");
}

}  // namespace
}  // namespace zodadoz
