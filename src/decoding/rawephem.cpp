#include "decoding/rawephem.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "codec/byte_readers.h"
#include "codec/frame_layout.h"
#include "codec/gps_signal.h"
#include "decoding/message_body.h"
#include "interface/diagnostics.h"

namespace zodadoz {

namespace {

constexpr std::size_t kSubframeSize = 30;
constexpr std::size_t kSubframe1 = 12;

using codec::ReadBitsBE;
using codec::ReadSignedBitsBE;

double Scaled(std::int64_t value, int exponent) {
  return std::ldexp(static_cast<double>(value), exponent);
}

double Unsigned(const std::uint8_t* s, int first_bit, int width, int exponent) {
  return Scaled(ReadBitsBE(s, first_bit, width), exponent);
}

double Signed(const std::uint8_t* s, int first_bit, int width, int exponent) {
  return Scaled(ReadSignedBitsBE(s, first_bit, width), exponent);
}

std::uint8_t Small(const std::uint8_t* s, int first_bit, int width) {
  return static_cast<std::uint8_t>(ReadBitsBE(s, first_bit, width));
}

// Times of clock and ephemeris are broadcast in units of 16 s.
std::int32_t Time16(const std::uint8_t* s, int first_bit) {
  return static_cast<std::int32_t>(ReadBitsBE(s, first_bit, 16) * 16);
}

}  // namespace

int DecodeHow(const std::uint8_t* s, EphemerisRecord* e) {
  e->tow_count = ReadBitsBE(s, 24, 17);
  e->alert_flag = Small(s, 41, 1);
  e->anti_spoof_flag = Small(s, 42, 1);
  return 0;
}

int DecodeSubframe1(const std::uint8_t* s, EphemerisRecord* e) {
  e->week_number = static_cast<std::uint16_t>(ReadBitsBE(s, 48, 10));
  e->code_on_l2 = Small(s, 58, 2);
  e->ura_index = Small(s, 60, 4);
  e->sv_health = Small(s, 64, 6);
  e->iodc = static_cast<std::uint16_t>((ReadBitsBE(s, 70, 2) << 8) | ReadBitsBE(s, 168, 8));
  e->iode_sf1 = Small(s, 168, 8);
  e->l2p_data_flag = Small(s, 72, 1);
  e->tgd = Signed(s, 160, 8, -31);
  e->toc = Time16(s, 176);
  e->af2 = Signed(s, 192, 8, -55);
  e->af1 = Signed(s, 200, 16, -43);
  e->af0 = Signed(s, 216, 22, -31);
  return 0;
}

int DecodeSubframe2(const std::uint8_t* s, EphemerisRecord* e) {
  e->iode_sf2 = Small(s, 48, 8);
  e->crs = Signed(s, 56, 16, -5);
  e->delta_n = Signed(s, 72, 16, -43);
  e->m0 = Signed(s, 88, 32, -31);
  e->cuc = Signed(s, 120, 16, -29);
  e->e = Unsigned(s, 136, 32, -33);
  e->cus = Signed(s, 168, 16, -29);
  e->sqrt_a = Unsigned(s, 184, 32, -19);
  e->toe = Time16(s, 216);
  e->fit_flag = Small(s, 232, 1);
  e->aodo = Small(s, 233, 5);
  return 0;
}

int DecodeSubframe3(const std::uint8_t* s, EphemerisRecord* e) {
  e->cic = Signed(s, 48, 16, -29);
  e->omega0 = Signed(s, 64, 32, -31);
  e->cis = Signed(s, 96, 16, -29);
  e->i0 = Signed(s, 112, 32, -31);
  e->crc = Signed(s, 144, 16, -5);
  e->omega = Signed(s, 160, 32, -31);
  e->omega_dot = Signed(s, 192, 24, -43);
  e->iode_sf3 = Small(s, 216, 8);
  e->idot = Signed(s, 224, 14, -43);
  return 0;
}

int CheckIode(EphemerisRecord* e) {
  if (e->iode_sf1 != e->iode_sf2 || e->iode_sf2 != e->iode_sf3) {
    LogDiagnostic(kLogPrefix, "Warning: IODE value is different: subframe 1(%d) 2(%d) 3(%d)\n",
                  e->iode_sf1, e->iode_sf2, e->iode_sf3);
    return -1;
  }
  for (double* angle :
       {&e->delta_n, &e->m0, &e->omega0, &e->i0, &e->omega, &e->omega_dot, &e->idot}) {
    *angle *= codec::kGpsPi;
  }
  return 0;
}

int DecodeRawEphem(const std::uint8_t* frame, const MessageHeader& header,
                   EphemerisRecord* ephemeris) {
  std::memset(ephemeris, 0, sizeof *ephemeris);
  std::uint8_t body[codec::kMaxRawEphem];
  CopyMessageBody(frame, body, sizeof body);

  ephemeris->prn = codec::ReadU32(body);
  ephemeris->ref_week = codec::ReadU32(body + 4);
  ephemeris->ref_seconds = codec::ReadU32(body + 8);

  // The HOW of each subframe overwrites the last, so subframe 3's is kept.
  const std::uint8_t* subframe1 = body + kSubframe1;
  const std::uint8_t* subframe2 = subframe1 + kSubframeSize;
  const std::uint8_t* subframe3 = subframe2 + kSubframeSize;
  DecodeHow(subframe1, ephemeris);
  DecodeSubframe1(subframe1, ephemeris);
  DecodeHow(subframe2, ephemeris);
  DecodeSubframe2(subframe2, ephemeris);
  DecodeHow(subframe3, ephemeris);
  DecodeSubframe3(subframe3, ephemeris);

  ephemeris->receive_week = header.gps_week;
  ephemeris->receive_time = header.gps_milliseconds * 0.001 + 6.0;
  return CheckIode(ephemeris);
}

}  // namespace zodadoz
