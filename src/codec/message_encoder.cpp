#include "codec/message_encoder.h"

#include <cmath>

namespace zodadoz::codec {

namespace {

// Nearest whole number of `step`, as the two's complement bits the field
// keeps (the writers cut it to the field's width).
std::uint64_t Steps(double value, double step) {
  return static_cast<std::uint64_t>(std::llround(value / step));
}

// Angles are broadcast in semicircles.
std::uint64_t SemicircleSteps(double radians, double step) { return Steps(radians / kGpsPi, step); }

double Pow2(int exponent) { return std::ldexp(1.0, exponent); }

std::uint64_t Mask(std::uint64_t value, int width) {
  return value & ((std::uint64_t{1} << width) - 1);
}

}  // namespace

// ---------------------------------------------------------------- RANGECMP --

std::uint32_t EncodeTrackingStatus(const TrackingStatusFields& f) {
  std::uint32_t word = 0;
  auto put = [&word](std::uint32_t value, int first_bit, int width) {
    word |= static_cast<std::uint32_t>(Mask(value, width)) << first_bit;
  };
  put(f.tracking_state, 0, 5);
  put(f.sv_channel, 5, 5);
  put(f.phase_lock, 10, 1);
  put(f.parity_known, 11, 1);
  put(f.code_locked, 12, 1);
  put(f.correlator_spacing, 13, 3);
  put(f.satellite_system, 16, 3);
  put(f.grouping, 20, 1);
  put(f.frequency, 21, 2);
  put(f.code_type, 23, 3);
  put(f.forward_error_correction, 26, 1);
  put(f.primary_l1, 27, 1);
  put(f.half_cycle_added, 28, 1);
  put(f.prn_lock, 30, 1);
  put(f.channel_assignment, 31, 1);
  return word;
}

Bytes EncodeRangeCmpRecord(const RangeCmpObservation& o) {
  Bytes out;
  out.reserve(24);
  PutU32(&out, o.tracking_status);
  // Doppler (28 bits) and pseudorange (36 bits) share one 64-bit group.
  const std::uint64_t group =
      Mask(Steps(o.doppler, 1.0 / 256), 28) | (Mask(Steps(o.pseudorange, 1.0 / 128), 36) << 28);
  PutU32(&out, static_cast<std::uint32_t>(group));
  PutU32(&out, static_cast<std::uint32_t>(group >> 32));
  PutU32(&out, static_cast<std::uint32_t>(Mask(Steps(o.adr, 1.0 / 256), 32)));
  PutU8(&out, static_cast<std::uint8_t>((o.psr_std_code & 0x0F) | ((o.adr_std_code & 0x0F) << 4)));
  PutU8(&out, o.prn);
  const std::uint64_t lock_and_cn0 =
      Mask(Steps(o.lock_time, 1.0 / 32), 21) | (Mask(Steps(o.cn0 - 20.0, 1.0), 5) << 21);
  PutU32(&out, static_cast<std::uint32_t>(lock_and_cn0));
  PutU16(&out, 0);
  return out;
}

Bytes EncodeRangeCmpBody(const std::vector<RangeCmpObservation>& observations,
                         std::optional<std::uint32_t> claimed_count) {
  Bytes out;
  PutU32(&out, claimed_count.value_or(static_cast<std::uint32_t>(observations.size())));
  for (const RangeCmpObservation& o : observations) {
    const Bytes record = EncodeRangeCmpRecord(o);
    out.insert(out.end(), record.begin(), record.end());
  }
  return out;
}

// ------------------------------------------------------------------- RANGE --

Bytes EncodeRangeBody(std::uint32_t count, std::optional<std::uint32_t> record_count) {
  Bytes out;
  PutU32(&out, count);
  out.resize(out.size() + 44 * static_cast<std::size_t>(record_count.value_or(count)), 0);
  return out;
}

// ---------------------------------------------------------------- RAWEPHEM --

std::array<HandOverWord, 3> ConsecutiveHandOverWords(std::uint32_t tow_count,
                                                     std::uint8_t alert_flag,
                                                     std::uint8_t anti_spoof_flag) {
  std::array<HandOverWord, 3> how;
  for (std::uint32_t i = 0; i < 3; ++i) how[i] = {tow_count + i, alert_flag, anti_spoof_flag};
  return how;
}

namespace {

constexpr std::uint8_t kTlmPreamble = 0x8B;

// Telemetry word and HOW: the words 1 and 2 every subframe starts with.
void WriteTlmAndHow(std::uint8_t* subframe, const HandOverWord& how, int subframe_id) {
  WriteBitsBE(subframe, 0, 8, kTlmPreamble);
  WriteBitsBE(subframe, 24, 17, how.tow_count);
  WriteBitsBE(subframe, 41, 1, how.alert_flag);
  WriteBitsBE(subframe, 42, 1, how.anti_spoof_flag);
  WriteBitsBE(subframe, 43, 3, static_cast<std::uint64_t>(subframe_id));
}

void WriteSubframe1(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[0], 1);
  WriteBitsBE(s, 48, 10, e.week_number);
  WriteBitsBE(s, 58, 2, e.code_on_l2);
  WriteBitsBE(s, 60, 4, e.ura_index);
  WriteBitsBE(s, 64, 6, e.sv_health);
  WriteBitsBE(s, 70, 2, e.iodc >> 8);
  WriteBitsBE(s, 72, 1, e.l2p_data_flag);
  WriteBitsBE(s, 160, 8, Steps(e.tgd, Pow2(-31)));
  WriteBitsBE(s, 168, 8, e.iodc & 0xFFu);
  WriteBitsBE(s, 176, 16, static_cast<std::uint64_t>(e.toc / 16));
  WriteBitsBE(s, 192, 8, Steps(e.af2, Pow2(-55)));
  WriteBitsBE(s, 200, 16, Steps(e.af1, Pow2(-43)));
  WriteBitsBE(s, 216, 22, Steps(e.af0, Pow2(-31)));
}

void WriteSubframe2(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[1], 2);
  WriteBitsBE(s, 48, 8, e.iode_sf2.value_or(static_cast<std::uint8_t>(e.iodc)));
  WriteBitsBE(s, 56, 16, Steps(e.crs, Pow2(-5)));
  WriteBitsBE(s, 72, 16, SemicircleSteps(e.delta_n, Pow2(-43)));
  WriteBitsBE(s, 88, 32, SemicircleSteps(e.m0, Pow2(-31)));
  WriteBitsBE(s, 120, 16, Steps(e.cuc, Pow2(-29)));
  WriteBitsBE(s, 136, 32, Steps(e.e, Pow2(-33)));
  WriteBitsBE(s, 168, 16, Steps(e.cus, Pow2(-29)));
  WriteBitsBE(s, 184, 32, Steps(e.sqrt_a, Pow2(-19)));
  WriteBitsBE(s, 216, 16, static_cast<std::uint64_t>(e.toe / 16));
  WriteBitsBE(s, 232, 1, e.fit_flag);
  WriteBitsBE(s, 233, 5, e.aodo);
}

void WriteSubframe3(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[2], 3);
  WriteBitsBE(s, 48, 16, Steps(e.cic, Pow2(-29)));
  WriteBitsBE(s, 64, 32, SemicircleSteps(e.omega0, Pow2(-31)));
  WriteBitsBE(s, 96, 16, Steps(e.cis, Pow2(-29)));
  WriteBitsBE(s, 112, 32, SemicircleSteps(e.i0, Pow2(-31)));
  WriteBitsBE(s, 144, 16, Steps(e.crc, Pow2(-5)));
  WriteBitsBE(s, 160, 32, SemicircleSteps(e.omega, Pow2(-31)));
  WriteBitsBE(s, 192, 24, SemicircleSteps(e.omega_dot, Pow2(-43)));
  WriteBitsBE(s, 216, 8, e.iode_sf3.value_or(static_cast<std::uint8_t>(e.iodc)));
  WriteBitsBE(s, 224, 14, SemicircleSteps(e.idot, Pow2(-43)));
}

// The nearest whole number of steps, computed as the decoder computes it.
double Snap(double value, double step) {
  return static_cast<double>(std::llround(value / step)) * step;
}

double SnapAngle(double radians, double step) {
  return static_cast<double>(std::llround(radians / kGpsPi / step)) * step * kGpsPi;
}

}  // namespace

BroadcastEphemeris ExampleEphemeris(std::uint16_t week_number, std::int32_t toe,
                                    std::uint16_t iodc) {
  BroadcastEphemeris e;
  e.how = ConsecutiveHandOverWords(static_cast<std::uint32_t>(toe / 6) % 100800, 0, 1);
  e.week_number = static_cast<std::uint16_t>(week_number & 0x3FF);
  e.code_on_l2 = 1;
  e.ura_index = 0;
  e.sv_health = 0;
  e.iodc = static_cast<std::uint16_t>(iodc & 0x3FF);
  e.l2p_data_flag = 0;
  e.tgd = Snap(-1.1175870895e-08, Pow2(-31));
  e.toc = toe;
  e.af2 = 0.0;
  e.af1 = Snap(-1.1368683772e-12, Pow2(-43));
  e.af0 = Snap(1.2345e-04, Pow2(-31));
  e.crs = Snap(12.5, Pow2(-5));
  e.delta_n = SnapAngle(4.5e-09, Pow2(-43));
  e.m0 = SnapAngle(1.2, Pow2(-31));
  e.cuc = Snap(6.3e-07, Pow2(-29));
  e.e = Snap(0.0102, Pow2(-33));
  e.cus = Snap(8.9e-06, Pow2(-29));
  e.sqrt_a = Snap(5153.65, Pow2(-19));
  e.toe = toe;
  e.fit_flag = 0;
  e.aodo = 0;
  e.cic = Snap(-1.1e-07, Pow2(-29));
  e.omega0 = SnapAngle(-2.1, Pow2(-31));
  e.cis = Snap(5.2e-08, Pow2(-29));
  e.i0 = SnapAngle(0.96, Pow2(-31));
  e.crc = Snap(210.3, Pow2(-5));
  e.omega = SnapAngle(0.7, Pow2(-31));
  e.omega_dot = SnapAngle(-8.1e-09, Pow2(-43));
  e.idot = SnapAngle(2.5e-10, Pow2(-43));
  return e;
}

Bytes EncodeSubframes(const BroadcastEphemeris& ephemeris) {
  Bytes out(3 * kSubframeSize, 0);
  WriteSubframe1(out.data(), ephemeris);
  WriteSubframe2(out.data() + kSubframeSize, ephemeris);
  WriteSubframe3(out.data() + 2 * kSubframeSize, ephemeris);
  return out;
}

Bytes EncodeRawEphemBody(std::uint32_t prn, std::uint32_t ref_week, std::uint32_t ref_seconds,
                         const BroadcastEphemeris& ephemeris) {
  Bytes out;
  out.reserve(kRawEphemBodySize);
  PutU32(&out, prn);
  PutU32(&out, ref_week);
  PutU32(&out, ref_seconds);
  const Bytes subframes = EncodeSubframes(ephemeris);
  out.insert(out.end(), subframes.begin(), subframes.end());
  return out;
}

// ------------------------------------------------------------------ IONUTC --

Bytes EncodeIonUtcBody(const IonUtcFields& f) {
  Bytes out;
  out.reserve(108);
  for (double a : f.alpha) PutDouble(&out, a);
  for (double b : f.beta) PutDouble(&out, b);
  PutU32(&out, f.utc_week);
  PutU32(&out, f.utc_tot);
  PutDouble(&out, f.utc_a0);
  PutDouble(&out, f.utc_a1);
  PutU32(&out, f.leap_week);
  PutU32(&out, f.leap_day);
  PutI32(&out, f.delta_t_ls);
  PutI32(&out, f.delta_t_lsf);
  PutU32(&out, f.deltat_reserved);
  return out;
}

// ----------------------------------------------------------------- BESTPOS --

Bytes EncodeBestPosBody(const BestPosFields& f) {
  Bytes out;
  out.reserve(72);
  PutU32(&out, f.solution_status);
  PutU32(&out, f.position_type);
  PutDouble(&out, f.latitude);
  PutDouble(&out, f.longitude);
  PutDouble(&out, f.height);
  PutFloat(&out, f.undulation);
  PutU32(&out, f.datum_id);
  PutFloat(&out, f.latitude_std);
  PutFloat(&out, f.longitude_std);
  PutFloat(&out, f.height_std);
  out.resize(72, 0);
  return out;
}

// ----------------------------------------------------------------- VERSION --

Bytes EncodeVersionBody(const std::vector<VersionComponentFields>& components,
                        std::optional<std::uint32_t> claimed_count) {
  Bytes out;
  PutU32(&out, claimed_count.value_or(static_cast<std::uint32_t>(components.size())));
  for (const VersionComponentFields& c : components) {
    PutU32(&out, c.component_type);
    PutText(&out, c.model, 16);
    PutText(&out, c.serial_number, 16);
    PutText(&out, c.further_text, 16);
    PutText(&out, c.sw_version, 16);
    PutText(&out, "", 40);
  }
  return out;
}

// ---------------------------------------------------------------- GROUPDEF --

Bytes EncodeGroupDefBody(const GroupDefFields& f) {
  Bytes out;
  PutText(&out, f.further_text, 12);
  PutText(&out, f.session_text, 8);
  PutText(&out, f.antenna_number, 16);
  PutText(&out, f.antenna_text, 16);
  PutFloat(&out, f.antenna_height);
  PutFloat(&out, f.elevation_mask);
  PutText(&out, "", 36);
  PutText(&out, f.marker_number, 8);
  PutText(&out, f.marker_name, 32);
  PutText(&out, "", 28);
  PutU32(&out, f.claimed_spec_count.value_or(static_cast<std::uint32_t>(f.log_specs.size())));
  for (const LogSpecFields& log_spec : f.log_specs) {
    PutU32(&out, log_spec.message_id);
    PutU32(&out, log_spec.trigger);
    PutFloat(&out, log_spec.period);
    PutText(&out, "", 12);
  }
  return out;
}

// -------------------------------------------------------------- PROJECTDEF --

Bytes EncodeProjectDefBody(const std::string& text_1, const std::string& text_2,
                           const std::string& text_3) {
  Bytes out;
  out.reserve(96);
  PutText(&out, text_1, 32);
  PutText(&out, text_2, 32);
  PutText(&out, text_3, 32);
  return out;
}

// ----------------------------------------------- TIME, FILEHDR, SITEDEF ----

Bytes EncodePlainBody(std::size_t size, std::uint8_t fill) { return Bytes(size, fill); }

}  // namespace zodadoz::codec
