/*
 * Tests DecodeRawEphem. Decode wraps a body in a RAWEPHEM frame buffer and also passes a
 * MessageHeader built from the same week and milliseconds, then returns whether the record was
 * accepted together with the record. One test makes a round trip with a realistic ephemeris.
 * Another patches raw bytes into a zeroed ephemeris and compares each decoded field with a value
 * worked out by hand. A third checks that mismatched IODEs are refused before the angular fields
 * are converted.
 */
#include "decoding/rawephem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "codec/frame_layout.h"
#include "codec/message_encoder.h"
#include "decoding/frame_fixture.h"

namespace zodadoz {
namespace {

using codec::Bytes;
using testing::MakeFrameBuffer;
using testing::StderrCapture;

// Semicircle fields are compared for exact equality against multiples of this value, so the
// decoder must scale by this same constant.
constexpr double kGpsPi = 3.1415926535898;

struct Decoded {
  bool accepted;
  EphemerisRecord ephemeris;
};

// The same week and milliseconds go both into the encoded frame header and into the separate
// MessageHeader argument.
Decoded Decode(const Bytes& body, std::uint16_t gps_week = 0, std::uint32_t gps_milliseconds = 0) {
  codec::FrameHeaderFields fields;
  fields.gps_week = gps_week;
  fields.gps_milliseconds = gps_milliseconds;
  const testing::FrameBuffer frame = MakeFrameBuffer(codec::kRawEphem, body, fields);
  MessageHeader header{};
  header.gps_week = gps_week;
  header.gps_milliseconds = gps_milliseconds;
  Decoded out{};
  out.accepted = DecodeRawEphem(frame.data(), header, &out.ephemeris, LogSink());
  return out;
}

TEST(RawEphemTest, RealisticEphemerisSurvivesTheRoundTrip) {
  const codec::BroadcastEphemeris in = codec::ExampleEphemeris(2200, 345600, 0x2A5);
  // The header week is 2200 and the time is 339000123 ms; the receive fields below are checked
  // against these.
  const Decoded d = Decode(codec::EncodeRawEphemBody(12, 2200, 345600, in), 2200, 339000123);
  ASSERT_TRUE(d.accepted);
  const EphemerisRecord& e = d.ephemeris;
  EXPECT_EQ(e.prn, 12u);
  EXPECT_EQ(e.ref_week, 2200u);
  EXPECT_EQ(e.ref_seconds, 345600u);
  EXPECT_EQ(e.receive_week, 2200u);
  EXPECT_DOUBLE_EQ(e.receive_time, 339006.123);
  // The HOW of subframe 3 is the one kept.
  EXPECT_EQ(e.tow_count, in.how[2].tow_count);
  EXPECT_EQ(e.anti_spoof_flag, 1);
  EXPECT_EQ(e.alert_flag, 0);
  // The week field is 10 bits wide, so 2200 comes back as 2200 % 1024 = 152.
  EXPECT_EQ(e.week_number, 2200 % 1024);
  EXPECT_EQ(e.code_on_l2, in.code_on_l2);
  EXPECT_EQ(e.ura_index, in.ura_index);
  EXPECT_EQ(e.sv_health, in.sv_health);
  // The IODC is 10 bits (0x2A5); each IODE is its low 8 bits (0xA5), which is why all four values
  // agree and the record is accepted.
  EXPECT_EQ(e.iodc, 0x2A5);
  EXPECT_EQ(e.iode_sf1, 0xA5);
  EXPECT_EQ(e.iode_sf2, 0xA5);
  EXPECT_EQ(e.iode_sf3, 0xA5);
  EXPECT_EQ(e.l2p_data_flag, in.l2p_data_flag);
  EXPECT_EQ(e.toc, 345600);
  EXPECT_EQ(e.toe, 345600);
  EXPECT_EQ(e.fit_flag, in.fit_flag);
  EXPECT_EQ(e.aodo, in.aodo);
  // Each floating field is compared exactly, so decoding must undo the encoder's scaling without
  // any rounding.
  const std::vector<std::pair<double, double>> values = {
      {e.tgd, in.tgd},       {e.af2, in.af2},       {e.af1, in.af1},
      {e.af0, in.af0},       {e.crs, in.crs},       {e.delta_n, in.delta_n},
      {e.m0, in.m0},         {e.cuc, in.cuc},       {e.e, in.e},
      {e.cus, in.cus},       {e.sqrt_a, in.sqrt_a}, {e.cic, in.cic},
      {e.omega0, in.omega0}, {e.cis, in.cis},       {e.i0, in.i0},
      {e.crc, in.crc},       {e.omega, in.omega},   {e.omega_dot, in.omega_dot},
      {e.idot, in.idot}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].first, values[i].second) << "field " << i;
  }
  // The example is a realistic orbit, not zeros.
  EXPECT_NEAR(e.sqrt_a, 5153.65, 1e-5);
  EXPECT_NEAR(e.m0, 1.2, 1e-8);
}

// Receiver bytes written into a zeroed ephemeris (all IODEs 0), then the
// decoded fields checked against values worked out by hand.
TEST(RawEphemTest, SubframeFieldsAtTheirExtremes) {
  struct Patch {
    // The byte index below is counted from this subframe offset, not from the start of the body.
    std::size_t subframe;  // body offset of the subframe
    std::size_t byte;
    std::vector<std::uint8_t> bytes;
  };
  struct Case {
    std::string name;
    std::vector<Patch> patches;
    std::function<void(const EphemerisRecord&)> check;
  };
  const std::size_t sf1 = codec::kRawEphemSubframe1;
  const std::size_t sf2 = codec::kRawEphemSubframe2;
  const std::size_t sf3 = codec::kRawEphemSubframe3;
  const Case cases[] = {
      {"health/IODC byte 0xFF",
       {{sf1, 8, {0xFF}}},
       [](const EphemerisRecord& e) {
         // Byte 8 = 0xFF: its top 6 bits are health 63, and its low 2 bits are IODC bits 9-8,
         // giving 0x300. The low IODC byte is elsewhere, so IODE stays 0.
         EXPECT_EQ(e.sv_health, 63);
         EXPECT_EQ(e.iodc, 0x300);
         EXPECT_EQ(e.iode_sf1, 0);
       }},
      {"week, code on L2, URA",
       {{sf1, 6, {0xFF, 0xC0}}},
       [](const EphemerisRecord& e) {
         // 0xFFC0 puts ten 1s in the week field (1023) and zeros in the 2-bit code and 4-bit URA
         // fields that follow.
         EXPECT_EQ(e.week_number, 1023);
         EXPECT_EQ(e.code_on_l2, 0);
         EXPECT_EQ(e.ura_index, 0);
       }},
      {"code on L2 and URA all ones",
       {{sf1, 7, {0x3F}}, {sf1, 9, {0x80}}},
       [](const EphemerisRecord& e) {
         EXPECT_EQ(e.week_number, 0);
         EXPECT_EQ(e.code_on_l2, 3);
         EXPECT_EQ(e.ura_index, 15);
         EXPECT_EQ(e.l2p_data_flag, 1);
       }},
      {"af0 FF FF FC",
       {{sf1, 27, {0xFF, 0xFF, 0xFC}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.af0, -std::ldexp(1.0, -31)); }},
      {"af0 80 00 00",
       {{sf1, 27, {0x80, 0x00, 0x00}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.af0, -0.0009765625); }},
      {"tgd, toc, af2, af1 signs",
       {{sf1, 20, {0x80}}, {sf1, 22, {0xFF, 0xFF, 0xFF, 0x80, 0x00}}},
       [](const EphemerisRecord& e) {
         // TGD 0x80 = -128; toc 0xFFFF × 16 = 1048560; af2 0xFF = -1 × 2^-55; af1 0x8000 = -32768
         // × 2^-43.
         EXPECT_EQ(e.tgd, -128 * std::ldexp(1.0, -31));
         EXPECT_EQ(e.toc, 65535 * 16);
         EXPECT_EQ(e.af2, -std::ldexp(1.0, -55));
         EXPECT_EQ(e.af1, -32768 * std::ldexp(1.0, -43));
       }},
      {"e 80 00 00 00 is unsigned",
       {{sf2, 17, {0x80, 0x00, 0x00, 0x00}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.e, 0.25); }},
      {"sqrt_a all ones is unsigned",
       {{sf2, 23, {0xFF, 0xFF, 0xFF, 0xFF}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.sqrt_a, 4294967295.0 / 524288.0); }},
      {"fit/AODO byte 0x80",
       {{sf2, 29, {0x80}}},
       [](const EphemerisRecord& e) {
         // The top bit is the fit flag and the next 5 bits are the AODO, so 0x80 gives 1/0 and
         // 0x7C gives 0/31.
         EXPECT_EQ(e.fit_flag, 1);
         EXPECT_EQ(e.aodo, 0);
       }},
      {"fit/AODO byte 0x7C",
       {{sf2, 29, {0x7C}}},
       [](const EphemerisRecord& e) {
         EXPECT_EQ(e.fit_flag, 0);
         EXPECT_EQ(e.aodo, 31);
       }},
      {"M0 half a semicircle uses the broadcast pi",
       {{sf2, 11, {0x40, 0x00, 0x00, 0x00}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.m0, 0.5 * kGpsPi); }},
      {"omega dot is 24-bit signed",
       {{sf3, 24, {0x80, 0x00, 0x00}}},
       [](const EphemerisRecord& e) {
         // 0x800000 is the most negative 24-bit value, -2^23.
         EXPECT_EQ(e.omega_dot, -std::ldexp(1.0, 23) * std::ldexp(1.0, -43) * kGpsPi);
       }},
      {"idot is 14-bit signed, top 6 bits of byte 29",
       {{sf3, 28, {0x7F, 0xFF}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.idot, 8191 * std::ldexp(1.0, -43) * kGpsPi); }},
      {"idot sign",
       {{sf3, 28, {0x80, 0x03}}},
       [](const EphemerisRecord& e) { EXPECT_EQ(e.idot, -8192 * std::ldexp(1.0, -43) * kGpsPi); }},
      {"HOW of subframe 3 wins",
       {{sf1, 3, {0x00, 0x00, 0x80}}, {sf3, 3, {0xFF, 0xFF, 0xE0}}},
       [](const EphemerisRecord& e) {
         // FF FF E0 gives 17 TOW bits all set, followed by the alert and anti-spoof bits. Subframe
         // 1's patch sets only its lowest TOW bit, so a tow_count of 1 would mean subframe 1 was
         // used.
         EXPECT_EQ(e.tow_count, 0x1FFFFu);
         EXPECT_EQ(e.alert_flag, 1);
         EXPECT_EQ(e.anti_spoof_flag, 1);
       }},
      {"IODC 0x2A5 with IODE 0xA5 passes",
       {{sf1, 8, {0x02}}, {sf1, 21, {0xA5}}, {sf2, 6, {0xA5}}, {sf3, 27, {0xA5}}},
       [](const EphemerisRecord& e) {
         EXPECT_EQ(e.iodc, 0x2A5);
         EXPECT_EQ(e.iode_sf1, 0xA5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh zeroed body for each case: IODC and all IODEs are 0 and therefore consistent, so
    // each case is accepted unless it patches them.
    Bytes body = codec::EncodeRawEphemBody(1, 0, 0, codec::BroadcastEphemeris{});
    for (const Patch& p : c.patches) {
      for (std::size_t i = 0; i < p.bytes.size(); ++i) body[p.subframe + p.byte + i] = p.bytes[i];
    }
    const Decoded d = Decode(body);
    ASSERT_TRUE(d.accepted);
    c.check(d.ephemeris);
  }
}

TEST(RawEphemTest, IodeMismatchIsRefused) {
  codec::BroadcastEphemeris in = codec::ExampleEphemeris(100, 7200, 0x105);
  // The IODC 0x105 gives 5 for subframes 1 and 3; subframe 2 alone says 6.
  in.iode_sf2 = 0x06;
  StderrCapture err;
  const Decoded d = Decode(codec::EncodeRawEphemBody(3, 100, 7200, in));
  EXPECT_EQ(err.Stop(), "zodadoz: Warning: IODE value is different: subframe 1(5) 2(6) 3(5)\n");
  EXPECT_FALSE(d.accepted);
  // The angular terms were not converted.
  EXPECT_NEAR(d.ephemeris.m0, 1.2 / kGpsPi, 1e-9);
}

}  // namespace
}  // namespace zodadoz
