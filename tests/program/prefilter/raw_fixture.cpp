/*
 * Builds small raw files for the frame reader and pre-filter tests, and reads them back. Each
 * Append helper encodes one body with the codec encoders and frames it behind a header carrying
 * the week and millisecond of week of one GpsMillis instant. ReadFrames walks a file with
 * FrameReader, skips the leading block and fails the test on any other segment that is not a good
 * frame. It summarizes each frame's id, time, PRNs and RANGECMP log period.
 */
#include "prefilter/raw_fixture.h"

#include <gtest/gtest.h>

#include "codec/byte_readers.h"
#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/frame_reader.h"
#include "codec/message_encoder.h"

namespace zodadoz::testing {

namespace {

codec::FrameHeaderFields Header(std::uint16_t id, calendar::GpsMillis time) {
  codec::FrameHeaderFields h;
  h.message_id = id;
  h.gps_week = static_cast<std::uint16_t>(calendar::MillisWeek(time));
  // Splits the instant into week and milliseconds of week; kFixtureStart + 1500 gives week 2408
  // and 1500 ms.
  h.gps_milliseconds = static_cast<std::uint32_t>(time - calendar::MillisWeek(time) *
                                                             calendar::kMillisecondsPerWeek);
  return h;
}

}  // namespace

codec::Bytes FixtureLeadingBlock() {
  codec::LeadingBlockFields lead;
  lead.agency = "AGENCY";
  lead.observer = "OBSERVER";
  return codec::EncodeLeadingBlock(lead);
}

void AppendRangeCmp(codec::Bytes* file, calendar::GpsMillis time, const std::vector<int>& prns) {
  std::vector<codec::RangeCmpObservation> channels;
  for (int prn : prns) {
    codec::RangeCmpObservation o;
    o.prn = static_cast<std::uint8_t>(prn);
    // The pseudorange differs by PRN, so each channel can be told apart.
    o.pseudorange = 2.1e7 + prn;
    // The ADR follows the pseudorange with the opposite sign and a fixed scale.
    o.adr = -o.pseudorange * 5.255035468569757;
    o.lock_time = 100.0;
    channels.push_back(o);
  }
  codec::AppendFrame(file, Header(codec::kRangeCmp, time), codec::EncodeRangeCmpBody(channels));
}

void AppendRawEphem(codec::Bytes* file, calendar::GpsMillis logged, int prn,
                    calendar::GpsMillis reference) {
  // The reference time toe is the whole seconds of week of reference, and reference's week goes
  // into the body beside it; the frame header carries the logged time instead.
  const auto toe = static_cast<std::int32_t>(calendar::MillisSecondsOfWeek(reference));
  // 2408 % 1024 gives 360, the fixture week modulo 1024.
  const codec::BroadcastEphemeris e = codec::ExampleEphemeris(2408 % 1024, toe, 12);
  codec::AppendFrame(
      file, Header(codec::kRawEphem, logged),
      codec::EncodeRawEphemBody(static_cast<std::uint32_t>(prn),
                                static_cast<std::uint32_t>(calendar::MillisWeek(reference)),
                                static_cast<std::uint32_t>(toe), e));
}

void AppendGroupDef(codec::Bytes* file, calendar::GpsMillis time, float period) {
  codec::GroupDefFields g;
  // The second log spec carries the given period; ReadFrames reads it back from the spec whose id
  // is kRangeCmp.
  g.log_specs = {{41, 1, 0.0f}, {140, 2, period}};
  codec::AppendFrame(file, Header(codec::kGroupDef, time), codec::EncodeGroupDefBody(g));
}

void AppendIonUtc(codec::Bytes* file, calendar::GpsMillis time) {
  // An IONUTC body encoded from default fields.
  codec::AppendFrame(file, Header(codec::kIonUtc, time), codec::EncodeIonUtcBody({}));
}

void AppendMessage(codec::Bytes* file, std::uint16_t message_id, calendar::GpsMillis time,
                   const codec::Bytes& body) {
  codec::AppendFrame(file, Header(message_id, time), body);
}

std::vector<FrameSummary> ReadFrames(const codec::Bytes& file) {
  std::vector<FrameSummary> frames;
  codec::FrameReader reader(file.data(), file.size());
  codec::RawSegment segment;
  while (reader.Next(&segment)) {
    // The leading block is skipped. Any other segment that is not a good frame fails the test and
    // is left out of the result.
    if (segment.kind == codec::SegmentKind::kLeadingBlock) continue;
    EXPECT_EQ(segment.kind, codec::SegmentKind::kFrame) << "at byte " << segment.offset;
    if (segment.kind != codec::SegmentKind::kFrame) continue;
    const std::uint8_t* frame = file.data() + segment.offset;
    const std::uint8_t* body = frame + codec::kHeaderLength;
    FrameSummary summary;
    summary.message_id = codec::FrameMessageId(frame);
    // Week times milliseconds per week, plus milliseconds of week, restores the instant that
    // Header split.
    summary.time = static_cast<calendar::GpsMillis>(codec::FrameGpsWeek(frame)) *
                       calendar::kMillisecondsPerWeek +
                   codec::FrameGpsMilliseconds(frame);
    if (summary.message_id == codec::kRangeCmp) {
      const std::uint32_t count = codec::ReadU32(body);
      // A RANGECMP body is a four-byte count plus 24 bytes per channel; for three channels that is
      // 4 + 72 = 76 bytes.
      EXPECT_EQ(codec::FrameBodyLength(frame), 4 + 24 * count);
      // Byte 17 of each 24-byte channel record holds the PRN.
      for (std::uint32_t i = 0; i < count; ++i) summary.prns.push_back(body[4 + 24 * i + 17]);
    } else if (summary.message_id == codec::kRawEphem) {
      // A RAWEPHEM body begins with its PRN as a 32-bit value.
      summary.prns.push_back(static_cast<int>(codec::ReadU32(body)));
    } else if (summary.message_id == codec::kGroupDef) {
      // The number of log specs sits at body byte 164, and the 24-byte specs follow from byte 168.
      // The period is the float 8 bytes into the RANGECMP spec.
      for (std::uint32_t i = 0; i < codec::ReadU32(body + 164); ++i) {
        const std::uint8_t* log_spec = body + 168 + 24 * i;
        if (codec::ReadU32(log_spec) == codec::kRangeCmp)
          summary.log_period = codec::ReadFloat(log_spec + 8);
      }
    }
    frames.push_back(summary);
  }
  return frames;
}

// Copies the string's bytes into a byte vector and reads them the same way.
std::vector<FrameSummary> ReadFrames(const std::string& bytes) {
  return ReadFrames(codec::Bytes(bytes.begin(), bytes.end()));
}

}  // namespace zodadoz::testing
