/*
 * Checks that EncodeFrame writes three sync bytes, then header fields at fixed offsets, then the
 * body from kHeaderLength, then a CRC over every byte before it. It also checks that ResealFrame
 * recomputes that CRC after an edit. Finally it checks that EncodeLeadingBlock writes fixed-width
 * text fields, padding short ones with zero bytes and cutting long ones.
 */
#include "codec/frame_encoder.h"

#include <gtest/gtest.h>

#include "codec/byte_readers.h"
#include "codec/crc32.h"
#include "codec/frame_layout.h"

namespace zodadoz::codec {
namespace {

TEST(FrameEncoderTest, FrameCarriesHeaderBodyAndCrc) {
  FrameHeaderFields header;
  header.message_id = kTime;
  header.gps_week = 1234;
  header.gps_milliseconds = 345600000;
  const Bytes body = {1, 2, 3, 4, 5};
  Bytes frame = EncodeFrame(header, body);

  ASSERT_EQ(frame.size(), kHeaderLength + body.size() + kCrcLength);
  EXPECT_EQ(frame[0], kSync1);
  EXPECT_EQ(frame[1], kSync2);
  EXPECT_EQ(frame[2], kSync3);
  EXPECT_EQ(frame[kOffsetHeaderLength], kHeaderLength);
  EXPECT_EQ(ReadU16(&frame[kOffsetMessageId]), kTime);
  // The message-length field counts only the body, here 5, not the header or CRC.
  EXPECT_EQ(ReadU16(&frame[kOffsetMessageLength]), body.size());
  EXPECT_EQ(ReadU16(&frame[kOffsetGpsWeek]), 1234);
  EXPECT_EQ(ReadU32(&frame[kOffsetGpsMilliseconds]), 345600000u);
  EXPECT_EQ(frame[kHeaderLength + 2], 3);
  // The CRC covers the sync bytes and header as well as the body.
  const std::size_t covered = frame.size() - kCrcLength;
  EXPECT_EQ(ReadU32(&frame[covered]), BlockCrc32(covered, frame.data()));

  // After a change to the body the CRC no longer matches until resealed.
  frame[kHeaderLength] = 9;
  EXPECT_NE(ReadU32(&frame[covered]), BlockCrc32(covered, frame.data()));
  ResealFrame(&frame);
  EXPECT_EQ(ReadU32(&frame[covered]), BlockCrc32(covered, frame.data()));
}

TEST(FrameEncoderTest, LeadingBlockFieldsAtTheirOffsets) {
  LeadingBlockFields fields;
  fields.agency = "AGENCY";
  fields.observer = "OBSERVER-CUT";
  fields.model = "VLM";
  fields.tail = "tail";
  const Bytes lead = EncodeLeadingBlock(fields);
  ASSERT_EQ(lead.size(), kLeadingBlockSize);
  // "AGENCY" has 6 characters and is padded with two zero bytes to fill 8; "OBSERVER-CUT" is cut
  // to its first 8.
  EXPECT_EQ(std::string(lead.begin(), lead.begin() + 8), std::string("AGENCY\0\0", 8));
  EXPECT_EQ(std::string(lead.begin() + 8, lead.begin() + 16), "OBSERVER");
  EXPECT_EQ(std::string(lead.begin() + 61, lead.begin() + 64), "VLM");
  EXPECT_EQ(lead[64], 0);
  EXPECT_EQ(std::string(lead.begin() + 71, lead.begin() + 75), "tail");
}

}  // namespace
}  // namespace zodadoz::codec
