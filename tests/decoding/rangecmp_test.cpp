#include "decoding/rangecmp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "codec/byte_writers.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/frame_fixture.h"

namespace zodadoz {
namespace {

using codec::Bytes;
using codec::RangeCmpObservation;
using codec::TrackingStatusFields;
using testing::MakeFrameBuffer;
using testing::StderrCapture;

ObservationSet DecodeBody(const Bytes& body, bool* decoded = nullptr) {
  ObservationSet set;
  const testing::FrameBuffer frame = MakeFrameBuffer(codec::kRangeCmp, body);
  const bool accepted = DecodeRangeCmp(frame.data(), &set, LogSink());
  if (decoded != nullptr) *decoded = accepted;
  return set;
}

// One record given as its 24 raw bytes.
ObservationSet DecodeRawRecord(const std::array<std::uint8_t, 24>& record) {
  Bytes body;
  codec::PutU32(&body, 1);
  body.insert(body.end(), record.begin(), record.end());
  return DecodeBody(body);
}

TEST(RangeCmpTest, RealisticChannelSurvivesTheRoundTrip) {
  TrackingStatusFields fields;
  fields.frequency = 1;
  fields.code_type = 2;
  fields.sv_channel = 17;
  RangeCmpObservation o;
  o.tracking_status = codec::EncodeTrackingStatus(fields);
  o.doppler = -1234.5;
  o.pseudorange = 21345678.125;
  // A whole ADR on L2 near minus the pseudorange in cycles.
  o.adr = -std::floor(o.pseudorange * 4.094832832651982) + 1234.25;
  o.psr_std_code = 3;
  o.adr_std_code = 7;
  o.prn = 29;
  o.lock_time = 1234.53125;
  o.cn0 = 44;

  const ObservationSet set = DecodeBody(codec::EncodeRangeCmpBody({o}));
  ASSERT_EQ(set.obs_count, 1u);
  EXPECT_EQ(set.tracking_status[0], o.tracking_status);
  EXPECT_EQ(set.status[0].frequency, 1);
  EXPECT_EQ(set.status[0].code_type, 2);
  EXPECT_EQ(set.status[0].sv_channel, 17);
  EXPECT_EQ(set.doppler[0], -1234.5f);
  EXPECT_EQ(set.pseudorange[0], 21345678.125);
  EXPECT_EQ(set.adr[0], o.adr);
  EXPECT_EQ(set.psr_std[0], 0.169f);
  EXPECT_EQ(set.adr_std[0], 8.0f / 512);
  EXPECT_EQ(set.prn[0], 29);
  EXPECT_EQ(set.lock_time[0], 1234.53125f);
  EXPECT_EQ(set.cn0[0], 44.0f);
}

// Fields at the edges of their width, written as the receiver's bytes.
TEST(RangeCmpTest, FieldsAtTheirExtremes) {
  // Doppler 0x0FFFFFFF: bit 27 is the sign. Pseudorange bits all zero.
  ObservationSet set = DecodeRawRecord({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x0F});
  EXPECT_EQ(set.doppler[0], -1.0f / 256);
  EXPECT_EQ(set.pseudorange[0], 0.0);

  // Doppler 0x07FFFFFF is the largest positive value; the pseudorange's lowest
  // 4 bits start at the high nibble of byte 7.
  set = DecodeRawRecord({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x17});
  EXPECT_EQ(set.doppler[0], static_cast<float>(524287.99609375));
  EXPECT_EQ(set.pseudorange[0], 1.0 / 128);

  // Pseudorange with all 36 bits set: byte 11 holds its top 8 bits.
  set = DecodeRawRecord({0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(set.doppler[0], 0.0f);
  EXPECT_EQ(set.pseudorange[0], (std::ldexp(1.0, 36) - 1) / 128);

  // Standard deviation codes 15/15, lock time 0x100000 (bit 20 is not a sign),
  // C/No code 31.
  std::array<std::uint8_t, 24> record{};
  record[16] = 0xFF;
  record[20] = 0xF0;  // bit 20 of the lock time and the low 3 bits of C/No
  record[21] = 0xFF;  // the high 2 bits of C/No; the reserved bits 26-31 are ignored
  set = DecodeRawRecord(record);
  EXPECT_EQ(set.psr_std[0], 152.0f);
  EXPECT_EQ(set.adr_std[0], 0.03125f);
  EXPECT_EQ(set.lock_time[0], 32768.0f);
  EXPECT_EQ(set.cn0[0], 51.0f);

  // Codes 0/0 and the largest lock time.
  record = {};
  record[18] = 0xFF;
  record[19] = 0xFF;
  record[20] = 0x1F;
  set = DecodeRawRecord(record);
  EXPECT_EQ(set.psr_std[0], 0.050f);
  EXPECT_EQ(set.adr_std[0], 1.0f / 512);
  EXPECT_EQ(set.lock_time[0], static_cast<float>((std::ldexp(1.0, 21) - 1) / 32));
  EXPECT_EQ(set.cn0[0], 20.0f);
}

// The ADR field keeps the phase modulo its range; the pseudorange in cycles
// of the channel's frequency says how many rollovers to take away.
TEST(RangeCmpTest, AdrRolloverByFrequency) {
  struct Case {
    std::uint8_t frequency;
    double expected_adr;
    std::string warning;
  };
  const Case cases[] = {
      {0, -109051905.0, ""},  // r = floor((105100709.37 - 1) / 2^23 + 0.5) = 13
      {1, -83886081.0, ""},   // L2: 81896656.65 cycles, r = 10
      {2, -109051905.0,
       "zodadoz: Warning: Unknown frequency type (2) in calculation corrected ADR\n"},
      {3, -109051905.0,
       "zodadoz: Warning: Unknown frequency type (3) in calculation corrected ADR\n"},
  };
  for (const Case& c : cases) {
    TrackingStatusFields fields;
    fields.frequency = c.frequency;
    RangeCmpObservation o;
    o.tracking_status = codec::EncodeTrackingStatus(fields);
    o.pseudorange = 20000000.0;
    o.adr = -1.0;  // raw field -256
    StderrCapture err;
    const ObservationSet set = DecodeBody(codec::EncodeRangeCmpBody({o}));
    EXPECT_EQ(err.Stop(), c.warning);
    EXPECT_EQ(set.adr[0], c.expected_adr) << "frequency " << int{c.frequency};
  }
}

TEST(RangeCmpTest, AdrWarningOncePerChannel) {
  TrackingStatusFields l1;
  TrackingStatusFields odd;
  odd.frequency = 2;
  RangeCmpObservation a, b, c;
  a.tracking_status = codec::EncodeTrackingStatus(odd);
  b.tracking_status = codec::EncodeTrackingStatus(l1);
  c.tracking_status = codec::EncodeTrackingStatus(odd);
  StderrCapture err;
  DecodeBody(codec::EncodeRangeCmpBody({a, b, c}));
  const std::string line =
      "zodadoz: Warning: Unknown frequency type (2) in calculation corrected ADR\n";
  EXPECT_EQ(err.Stop(), line + line);
}

TEST(RangeCmpTest, ChannelStatusFieldPositions) {
  struct Case {
    std::uint32_t word;
    std::uint8_t ChannelStatus::*field;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0x0000001F, &ChannelStatus::tracking_state, 31},
      {0x000003E0, &ChannelStatus::sv_channel, 31},
      {0x00000400, &ChannelStatus::phase_lock, 1},
      {0x00000800, &ChannelStatus::parity_known, 1},
      {0x00001000, &ChannelStatus::code_locked, 1},
      {0x0000E000, &ChannelStatus::correlator_spacing, 7},
      {0x00070000, &ChannelStatus::satellite_system, 7},
      {0x00100000, &ChannelStatus::grouping, 1},
      {0x00200000, &ChannelStatus::frequency, 1},
      {0x00600000, &ChannelStatus::frequency, 3},
      {0x01000000, &ChannelStatus::code_type, 2},
      {0x03800000, &ChannelStatus::code_type, 7},
      {0x04000000, &ChannelStatus::forward_error_correction, 1},
      {0x08000000, &ChannelStatus::primary_l1, 1},
      {0x10000000, &ChannelStatus::half_cycle_added, 1},
      {0x40000000, &ChannelStatus::prn_lock, 1},
      {0x80000000, &ChannelStatus::channel_assignment, 1},
  };
  for (const Case& c : cases) {
    const ChannelStatus s = DecodeChannelStatus(c.word);
    EXPECT_EQ(s.*c.field, c.expected) << std::hex << c.word;
    // Nothing else is set: the reserved bits 19 and 29 are not read either.
    int others = s.tracking_state + s.sv_channel + s.phase_lock + s.parity_known + s.code_locked +
                 s.correlator_spacing + s.satellite_system + s.grouping + s.frequency +
                 s.code_type + s.forward_error_correction + s.primary_l1 + s.half_cycle_added +
                 s.prn_lock + s.channel_assignment;
    EXPECT_EQ(others, c.expected) << std::hex << c.word;
  }
  const ChannelStatus reserved = DecodeChannelStatus(0x20080000);
  EXPECT_EQ(
      reserved.satellite_system + reserved.grouping + reserved.half_cycle_added + reserved.prn_lock,
      0);
}

TEST(RangeCmpTest, ObservationCountLimit) {
  bool decoded = false;
  ObservationSet set = DecodeBody(codec::EncodeRangeCmpBody({}), &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(set.obs_count, 0u);

  std::vector<RangeCmpObservation> observations(33);
  for (std::size_t i = 0; i < observations.size(); ++i) {
    observations[i].prn = static_cast<std::uint8_t>(i);
  }
  set = DecodeBody(codec::EncodeRangeCmpBody(observations), &decoded);
  EXPECT_TRUE(decoded);
  EXPECT_EQ(set.obs_count, 33u);
  EXPECT_EQ(set.prn[32], 32);

  observations.emplace_back();
  StderrCapture err;
  set = DecodeBody(codec::EncodeRangeCmpBody(observations), &decoded);
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: Number of OBS in RANGECMP (34) is bigger than 33\n");
  EXPECT_FALSE(decoded);
  EXPECT_EQ(set.obs_count, 0u);
}

TEST(RangeCmpTest, RangeChecksOnlyItsCount) {
  EXPECT_TRUE(
      DecodeRange(MakeFrameBuffer(codec::kRange, codec::EncodeRangeBody(33)).data(), LogSink()));
  StderrCapture err;
  EXPECT_FALSE(
      DecodeRange(MakeFrameBuffer(codec::kRange, codec::EncodeRangeBody(34, 0)).data(), LogSink()));
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: Number of OBS in RANGE (34) is bigger than 33\n");
}

// The count is an unsigned field: a huge claim prints its unsigned value.
TEST(RangeCmpTest, HugeCountsPrintUnsigned) {
  StderrCapture err;
  EXPECT_FALSE(DecodeRange(
      MakeFrameBuffer(codec::kRange, codec::EncodeRangeBody(0xFFFFFFFFu, 0)).data(), LogSink()));
  EXPECT_EQ(err.Stop(),
            "zodadoz: Warning: Number of OBS in RANGE (4294967295) is bigger than 33\n");
}

// A count larger than the body: the missing record reads as zeros, not as
// the CRC that follows the body in the frame buffer.
TEST(RangeCmpTest, RecordsPastTheBodyReadAsZero) {
  RangeCmpObservation o;
  o.prn = 7;
  o.pseudorange = 22000000.0;
  const ObservationSet set = DecodeBody(codec::EncodeRangeCmpBody({o}, 2));
  ASSERT_EQ(set.obs_count, 2u);
  EXPECT_EQ(set.prn[0], 7);
  EXPECT_EQ(set.tracking_status[1], 0u);
  EXPECT_EQ(set.doppler[1], 0.0f);
  EXPECT_EQ(set.prn[1], 0);
}

}  // namespace
}  // namespace zodadoz
