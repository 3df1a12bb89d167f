/*
 * Decodes a RAWEPHEM frame into an EphemerisRecord. DecodeRawEphem copies the body, reads the PRN
 * and reference time, then runs DecodeHow and one subframe decoder over each of the three
 * subframes in order. Each field is pulled by ReadSteps from its bit position and turned into
 * units by the helpers here. CheckIode runs last: it rejects the record when the three IODEs
 * disagree and otherwise converts the angular terms from semicircles, so it must run once, after
 * every subframe is decoded.
 */
#include "decoding/rawephem.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/diagnostics.h"
#include "codec/byte_readers.h"
#include "codec/gps_signal.h"
#include "codec/rawephem_layout.h"
#include "decoding/message_body.h"

namespace zodadoz {

namespace {

using codec::ReadSteps;
using codec::SubframeField;

// The field in its unit: steps times 2^scale_exponent.
double Scaled(const std::uint8_t* s, SubframeField field) {
  // ldexp scales by a power of two exactly: 3 steps with scale_exponent -31 yield 3 / 2^31.
  return std::ldexp(static_cast<double>(ReadSteps(s, field)), field.scale_exponent);
}

std::uint8_t Small(const std::uint8_t* s, SubframeField field) {
  return static_cast<std::uint8_t>(ReadSteps(s, field));
}

// Times of clock and ephemeris are broadcast in whole steps of 16 s.
std::int32_t Time(const std::uint8_t* s, SubframeField field) {
  // A shift keeps the result an integer: 100 steps with exponent 4 give 1600 s.
  return static_cast<std::int32_t>(ReadSteps(s, field) << field.scale_exponent);
}

}  // namespace

void DecodeHow(const std::uint8_t* s, EphemerisRecord* e) {
  e->tow_count = static_cast<std::uint32_t>(ReadSteps(s, codec::kTowCount));
  e->alert_flag = Small(s, codec::kAlertFlag);
  e->anti_spoof_flag = Small(s, codec::kAntiSpoofFlag);
}

void DecodeSubframe1(const std::uint8_t* s, EphemerisRecord* e) {
  e->week_number = static_cast<std::uint16_t>(ReadSteps(s, codec::kWeekNumber));
  e->code_on_l2 = Small(s, codec::kCodeOnL2);
  e->ura_index = Small(s, codec::kUraIndex);
  e->sv_health = Small(s, codec::kSvHealth);
  // The high IODC bits, shifted up by eight, join the subframe-1 IODE field as the low part: high
  // 2 and IODE 21 give 533.
  e->iodc = static_cast<std::uint16_t>((ReadSteps(s, codec::kIodcHigh) << 8) |
                                       ReadSteps(s, codec::kIodeSubframe1));
  e->iode_sf1 = Small(s, codec::kIodeSubframe1);
  e->l2p_data_flag = Small(s, codec::kL2pDataFlag);
  e->tgd = Scaled(s, codec::kTgd);
  e->toc = Time(s, codec::kToc);
  e->af2 = Scaled(s, codec::kAf2);
  e->af1 = Scaled(s, codec::kAf1);
  e->af0 = Scaled(s, codec::kAf0);
}

void DecodeSubframe2(const std::uint8_t* s, EphemerisRecord* e) {
  e->iode_sf2 = Small(s, codec::kIodeSubframe2);
  e->crs = Scaled(s, codec::kCrs);
  e->delta_n = Scaled(s, codec::kDeltaN);
  e->m0 = Scaled(s, codec::kM0);
  e->cuc = Scaled(s, codec::kCuc);
  e->e = Scaled(s, codec::kE);
  e->cus = Scaled(s, codec::kCus);
  e->sqrt_a = Scaled(s, codec::kSqrtA);
  e->toe = Time(s, codec::kToe);
  e->fit_flag = Small(s, codec::kFitFlag);
  e->aodo = Small(s, codec::kAodo);
}

void DecodeSubframe3(const std::uint8_t* s, EphemerisRecord* e) {
  e->cic = Scaled(s, codec::kCic);
  e->omega0 = Scaled(s, codec::kOmega0);
  e->cis = Scaled(s, codec::kCis);
  e->i0 = Scaled(s, codec::kI0);
  e->crc = Scaled(s, codec::kCrc);
  e->omega = Scaled(s, codec::kOmega);
  e->omega_dot = Scaled(s, codec::kOmegaDot);
  e->iode_sf3 = Small(s, codec::kIodeSubframe3);
  e->idot = Scaled(s, codec::kIdot);
}

bool CheckIode(EphemerisRecord* e, const LogSink& log) {
  // On a mismatch the record stays filled, with its angular terms still in semicircles.
  if (e->iode_sf1 != e->iode_sf2 || e->iode_sf2 != e->iode_sf3) {
    LogDiagnostic(log, "Warning: IODE value is different: subframe 1(%d) 2(%d) 3(%d)\n",
                  e->iode_sf1, e->iode_sf2, e->iode_sf3);
    return false;
  }
  // Seven terms are scaled by π: the angles, plus the rates delta_n, omega_dot and idot, which
  // become radians per second. A second call would scale them again.
  for (double* angle :
       {&e->delta_n, &e->m0, &e->omega0, &e->i0, &e->omega, &e->omega_dot, &e->idot}) {
    *angle *= codec::kGpsPi;
  }
  return true;
}

bool DecodeRawEphem(const std::uint8_t* frame, const MessageHeader& header,
                    EphemerisRecord* ephemeris, const LogSink& log) {
  // Zeroed first so that no field from an earlier ephemeris survives into this record.
  std::memset(ephemeris, 0, sizeof *ephemeris);
  std::uint8_t body[codec::kMaxRawEphem];
  CopyMessageBody(frame, body, sizeof body);

  ephemeris->prn = codec::ReadU32(body + codec::kRawEphemPrnOffset);
  ephemeris->ref_week = codec::ReadU32(body + codec::kRawEphemReferenceWeekOffset);
  ephemeris->ref_seconds = codec::ReadU32(body + codec::kRawEphemReferenceSecondsOffset);

  // The HOW of each subframe overwrites the last, so subframe 3's is kept.
  const std::uint8_t* subframe1 = body + codec::kRawEphemSubframe1;
  const std::uint8_t* subframe2 = body + codec::kRawEphemSubframe2;
  const std::uint8_t* subframe3 = body + codec::kRawEphemSubframe3;
  DecodeHow(subframe1, ephemeris);
  DecodeSubframe1(subframe1, ephemeris);
  DecodeHow(subframe2, ephemeris);
  DecodeSubframe2(subframe2, ephemeris);
  DecodeHow(subframe3, ephemeris);
  DecodeSubframe3(subframe3, ephemeris);

  ephemeris->receive_week = header.gps_week;
  // Example: 345600000 ms gives 345606.0 s.
  ephemeris->receive_time = header.gps_milliseconds * 0.001 + 6.0;
  return CheckIode(ephemeris, log);
}

}  // namespace zodadoz
