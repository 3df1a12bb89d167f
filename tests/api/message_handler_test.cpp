/*
 * Feeds whole synthetic files one byte at a time through HandleByte, as the decode loop does, and
 * checks how each message kind is routed: counters in the decoder, records in the call context,
 * epochs and ephemerides in the stores, and warnings on standard error. Frames are built with the
 * codec encoders, all with the same week and time and, unless a test passes another, the same time
 * status. Each test gets its own CallContext and freshly prepared stores; the context and stores
 * persist across Feed calls within one test, while the results and warnings are replaced by each
 * call.
 */
#include "api/message_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "codec/frame_encoder.h"
#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/frame_fixture.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {
namespace {

using codec::Bytes;
using codec::FrameHeaderFields;
using testing::StderrCapture;

// The time status every frame carries by default; the tests below use 20, which is counted but
// dropped, and 60, which is accepted.
constexpr std::uint8_t kFineSteering = 180;

// Week 2200 at 345600000 milliseconds, that is 345600 seconds, the same time RawEphem gives as the
// ephemeris reference.
Bytes Frame(std::uint16_t id, const Bytes& body, std::uint8_t time_status = kFineSteering) {
  FrameHeaderFields header;
  header.message_id = id;
  header.time_status = time_status;
  header.gps_week = 2200;
  header.gps_milliseconds = 345600000;
  return codec::EncodeFrame(header, body);
}

Bytes RawEphem(std::uint32_t prn, const codec::BroadcastEphemeris& ephemeris,
               std::uint8_t time_status = kFineSteering) {
  return Frame(codec::kRawEphem, codec::EncodeRawEphemBody(prn, 2200, 345600, ephemeris),
               time_status);
}

// Only the IODC varies between these ephemerides; week and reference time match the frames.
codec::BroadcastEphemeris Ephemeris(std::uint16_t iodc) {
  return codec::ExampleEphemeris(2200, 345600, iodc);
}

Bytes RangeCmp(std::uint8_t prn, std::uint8_t time_status = kFineSteering) {
  codec::RangeCmpObservation o;
  o.prn = prn;
  o.pseudorange = 21000000.0;
  o.adr = -o.pseudorange * 5.255035468569757;
  return Frame(codec::kRangeCmp, codec::EncodeRangeCmpBody({o}), time_status);
}

constexpr HandleResult kLeadingBlock = HandleResult::kLeadingBlock;
constexpr HandleResult kMessage = HandleResult::kMessage;
constexpr HandleResult kFailed = HandleResult::kFailed;
using Results = std::vector<HandleResult>;

// A decode of its own (diagnostics to standard error) and fresh stores.
class MessageHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSVDataKTR(&obs_, &eph_); }
  void TearDown() override { DestroySVDataKTR(&obs_, &eph_); }

  // Feeds a leading block and the frames as one file, as the decode loop
  // does: stops at the first failure. Keeps every result but kNothing.
  void Feed(std::initializer_list<Bytes> frames) {
    // The leading block comes first, so the first result a Feed records is always kLeadingBlock.
    Bytes file = codec::EncodeLeadingBlock({});
    for (const Bytes& f : frames) file.insert(file.end(), f.begin(), f.end());
    results_.clear();
    StderrCapture err;
    for (std::size_t i = 0; i < file.size(); ++i) {
      // True is passed only for the file's first byte; every later byte continues the same
      // context.
      const HandleResult r = HandleByte(&context_, file[i], i == 0, &obs_, &eph_);
      if (r != HandleResult::kNothing) results_.push_back(r);
      if (r == HandleResult::kFailed) break;
    }
    warnings_ = err.Stop();
  }

  // Linear search of the ephemeris store by PRN; null when that PRN has no entry.
  const KTR_EPH_PRN* StoredPrn(std::uint32_t prn) const {
    for (std::uint32_t i = 0; i < eph_.prn_count; ++i) {
      if (eph_.prns[i].prn == prn) return &eph_.prns[i];
    }
    return nullptr;
  }

  CallContext context_;
  KTR_OBS obs_;
  KTR_EPH eph_;
  Results results_;
  std::string warnings_;
};

TEST_F(MessageHandlerTest, EveryKindIsCountedAndRouted) {
  codec::IonUtcFields ionutc;
  ionutc.utc_week = 2200;
  codec::BestPosFields bestpos;
  bestpos.latitude = 45.0;
  bestpos.longitude = 7.0;
  // One frame of each of ten kinds after the leading block, which gives eleven results and a count
  // of one in each of the eleven counters.
  Feed({RangeCmp(5), RawEphem(5, Ephemeris(10)),
        Frame(codec::kIonUtc, codec::EncodeIonUtcBody(ionutc)),
        Frame(codec::kBestPos, codec::EncodeBestPosBody(bestpos)),
        Frame(codec::kFileHdr, codec::EncodePlainBody(104)),
        Frame(codec::kGroupDef, codec::EncodeGroupDefBody({})),
        Frame(codec::kSiteDef, codec::EncodePlainBody(92)),
        Frame(codec::kProjectDef, codec::EncodeProjectDefBody("A", "B", "C")),
        Frame(codec::kTime, codec::EncodePlainBody(44)),
        Frame(codec::kVersion, codec::EncodeVersionBody({{}}))});
  EXPECT_EQ(warnings_, "");
  EXPECT_EQ(results_, Results({kLeadingBlock, kMessage, kMessage, kMessage, kMessage, kMessage,
                               kMessage, kMessage, kMessage, kMessage, kMessage}));
  const MessageCounters& c = context_.decoder.messages.counters;
  for (std::uint32_t count : {c.leading_block, c.rangecmp, c.rawephem, c.ionutc, c.bestpos,
                              c.filehdr, c.groupdef, c.sitedef, c.projectdef, c.time, c.version}) {
    EXPECT_EQ(count, 1u);
  }
  EXPECT_EQ(obs_.epoch_count, 1u);
  ASSERT_NE(StoredPrn(5), nullptr);
  EXPECT_EQ(StoredPrn(5)->record_count, 1u);
  EXPECT_EQ(context_.records.ionutc.utc_week, 2200);
  EXPECT_EQ(context_.records.bestpos.position_valid, 1);
  // The default BestPosFields give a sigma of the square root of 3.
  EXPECT_NEAR(context_.best_position_sigma, std::sqrt(3.0), 1e-12);
}

TEST_F(MessageHandlerTest, RangeAndUnknownIdsAreReported) {
  // The kRange frame is reported as unknown with ID 43; ID 999 gives two warnings. Neither yields
  // kMessage nor stops the feed, so only the leading block is recorded.
  Feed({Frame(codec::kRange, codec::EncodeRangeBody(2)), Frame(999, codec::EncodePlainBody(8))});
  EXPECT_EQ(warnings_,
            "zodadoz: Warning: Unknown MSG ID = 43 received\n"
            "zodadoz: Warning: Unknown message ID (999)\n"
            "zodadoz: Warning: Unknown MSG ID = 999 received\n");
  EXPECT_EQ(results_, Results({kLeadingBlock}));
  EXPECT_EQ(obs_.epoch_count, 0u);
}

TEST_F(MessageHandlerTest, UnknownTimeStatusIsCountedButDropped) {
  // The first two frames carry status 20 and are each warned once; the third, with status 60, is
  // handled normally.
  Feed({RangeCmp(5, 20), RawEphem(5, Ephemeris(10), 20), RangeCmp(6, 60)});
  const std::string line =
      "zodadoz: Warning: Time status in message header is UNKNOWN status (20)\n";
  EXPECT_EQ(warnings_, line + line);
  EXPECT_EQ(results_, Results({kLeadingBlock, kMessage}));
  // Both observation frames are counted although the first was dropped for its status.
  EXPECT_EQ(context_.decoder.messages.counters.rangecmp, 2u);
  EXPECT_EQ(context_.decoder.messages.counters.rawephem, 1u);
  EXPECT_EQ(obs_.epoch_count, 1u);
  EXPECT_EQ(context_.records.eph_info.ephemeris_seen, 0);
  EXPECT_EQ(context_.records.eph_info.rawephem_count[5], 0u);
  EXPECT_EQ(eph_.prn_count, 0u);
}

// PRN 5's IODC is compared with the last one only, so 10, 11, 10 makes three new ephemerides while
// PRN 3's repeat adds none.
TEST_F(MessageHandlerTest, OnlyANewIodcBringsANewEphemeris) {
  // Same IODC twice on PRN 3; 10, 11, 10 on PRN 5 (compared with the last).
  Feed({RawEphem(3, Ephemeris(7)), RawEphem(3, Ephemeris(7)), RawEphem(5, Ephemeris(10)),
        RawEphem(5, Ephemeris(11)), RawEphem(5, Ephemeris(10))});
  const KTR_EPH_INFO& info = context_.records.eph_info;
  // A flag for any ephemeris seen, not a count.
  EXPECT_EQ(info.ephemeris_seen, 1);
  EXPECT_EQ(info.prn_count, 2u);
  EXPECT_EQ(info.rawephem_count[3], 2u);
  EXPECT_EQ(info.ephemeris_count[3], 1u);
  EXPECT_EQ(info.rawephem_count[5], 3u);
  EXPECT_EQ(info.ephemeris_count[5], 3u);
  EXPECT_EQ(info.last_iodc[5], 10);
  ASSERT_NE(StoredPrn(3), nullptr);
  EXPECT_EQ(StoredPrn(3)->record_count, 1u);
  ASSERT_NE(StoredPrn(5), nullptr);
  EXPECT_EQ(StoredPrn(5)->record_count, 3u);
}

// Each per-PRN bit table gains one bit per distinct case: the first ephemeris sets one bit, the
// second sets another, giving 1 and then 3.
TEST_F(MessageHandlerTest, NewEphemeridesSetTheFlagBitsAndUraMaximum) {
  codec::BroadcastEphemeris first = Ephemeris(1);
  first.ura_index = 3;
  first.l2p_data_flag = 0;
  first.code_on_l2 = 1;
  first.sv_health = 0x1F;  // bad signals, but the summary bit is clear
  first.fit_flag = 0;
  // This hand-over word leaves anti_spoofing_seen at 0; the second ephemeris, with the default
  // word, sets it.
  first.how = codec::ConsecutiveHandOverWords(1000, 0, 0);
  codec::BroadcastEphemeris second = Ephemeris(2);
  second.ura_index = 7;
  second.l2p_data_flag = 1;
  second.code_on_l2 = 2;
  second.sv_health = 0x20;
  second.fit_flag = 1;
  codec::BroadcastEphemeris third = Ephemeris(3);
  third.ura_index = 2;
  // A repeat of the third's IODC is not new: its URA 15 is not booked.
  codec::BroadcastEphemeris repeat = third;
  repeat.ura_index = 15;

  Feed({RawEphem(9, first)});
  const KTR_EPH_INFO& info = context_.records.eph_info;
  EXPECT_EQ(info.l2p_flag_bits[9], 1);
  EXPECT_EQ(info.code_on_l2_bits[9], 1);
  EXPECT_EQ(info.health_bits[9], 1);
  EXPECT_EQ(info.fit_flag_bits[9], 1);
  EXPECT_EQ(context_.records.obs_info.anti_spoofing_seen, 0);

  Feed({RawEphem(9, second), RawEphem(9, third), RawEphem(9, repeat)});
  EXPECT_EQ(info.l2p_flag_bits[9], 3);
  EXPECT_EQ(info.code_on_l2_bits[9], 3);
  EXPECT_EQ(info.health_bits[9], 3);
  EXPECT_EQ(info.fit_flag_bits[9], 3);
  // The maximum over the three new ephemerides' URA indices 3, 7 and 2 is 7; the repeat's 15 is
  // never considered.
  EXPECT_EQ(info.max_ura_index[9], 7);
  EXPECT_EQ(context_.records.obs_info.anti_spoofing_seen, 1);
  EXPECT_EQ(info.ephemeris_count[9], 3u);
}

// PRNs above 32 do not fit the per-PRN tables: counted, nothing else.
TEST_F(MessageHandlerTest, EphemerisOfAPrnAbove32IsOnlyCounted) {
  // PRNs 33 and 255 raise no warning and are counted, but leave no trace in the tables or the
  // store.
  Feed({RawEphem(33, Ephemeris(1)), RawEphem(255, Ephemeris(2))});
  EXPECT_EQ(warnings_, "");
  EXPECT_EQ(results_, Results({kLeadingBlock, kMessage, kMessage}));
  EXPECT_EQ(context_.decoder.messages.counters.rawephem, 2u);
  EXPECT_EQ(context_.records.eph_info.ephemeris_seen, 0);
  EXPECT_EQ(context_.records.eph_info.prn_count, 0u);
  EXPECT_EQ(eph_.prn_count, 0u);
}

TEST_F(MessageHandlerTest, IodeMismatchStopsTheDecode) {
  // IODC 0x1A5 gives IODE 165 in subframes 1 and 2, while subframe 3 gets 0xA4, that is 164.
  codec::BroadcastEphemeris bad = Ephemeris(0x1A5);
  bad.iode_sf3 = 0xA4;
  Feed({RangeCmp(5), RawEphem(5, bad), RangeCmp(6)});
  EXPECT_EQ(warnings_,
            "zodadoz: Warning: IODE value is different: subframe 1(165) 2(165) 3(164)\n"
            "zodadoz: Warning: decording data format failed\n");
  // The observation before the bad ephemeris is handled; the mismatch fails the decode, so the
  // later RangeCmp is never reached.
  EXPECT_EQ(results_, Results({kLeadingBlock, kMessage, kFailed}));
  // The ephemeris counter stays at 0, so counting happens only after the IODE check passes.
  EXPECT_EQ(context_.decoder.messages.counters.rawephem, 0u);
  EXPECT_EQ(eph_.prn_count, 0u);
}

TEST_F(MessageHandlerTest, LastIonUtcWins) {
  codec::IonUtcFields a;
  a.utc_a0 = 1e-9;
  a.utc_tot = 61440;
  codec::IonUtcFields b;
  b.utc_a0 = 2e-9;
  b.utc_tot = 147456;
  Feed({Frame(codec::kIonUtc, codec::EncodeIonUtcBody(a)),
        Frame(codec::kIonUtc, codec::EncodeIonUtcBody(b))});
  // Both messages are counted, but the record holds only the second one's values.
  EXPECT_EQ(context_.decoder.messages.counters.ionutc, 2u);
  EXPECT_EQ(context_.records.ionutc.ionutc_valid, 1);
  EXPECT_EQ(double{context_.records.ionutc.utc_a0}, 2e-9);
  EXPECT_EQ(double{context_.records.ionutc.utc_tot}, 147456.0);
}

}  // namespace
}  // namespace zodadoz
