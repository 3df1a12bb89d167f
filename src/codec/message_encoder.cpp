/*
 * Builds message bodies as byte vectors that are sized from the layout constants, zero-filled, and
 * then written field by field with SetU32, SetDouble, SetFloat and SetText at layout offsets.
 * Numeric values become whole steps through Steps, which rounds to the nearest step and keeps the
 * signed result as 64-bit two's complement bits for PlaceField or WriteField to position. RAWEPHEM
 * bodies go from EncodeRawEphemBody through EncodeSubframes to the three WriteSubframe functions,
 * and each of those begins with the TLM and the HOW taken from its own how entry. ExampleEphemeris
 * snaps every value to its broadcast step so that decoding gives back the same numbers. Several
 * body encoders accept a count that overrides the number of records actually written.
 */
#include "codec/message_encoder.h"

#include <algorithm>
#include <cmath>

#include "codec/bestpos_layout.h"
#include "codec/groupdef_layout.h"
#include "codec/ionutc_layout.h"
#include "codec/projectdef_layout.h"
#include "codec/range_layout.h"
#include "codec/rangecmp_layout.h"
#include "codec/version_layout.h"

namespace zodadoz::codec {

namespace {

// Nearest whole number of `step`, as the two's complement bits the field
// keeps (the writers cut it to the field's width).
std::uint64_t Steps(double value, double step) {
  // llround followed by a cast to unsigned keeps negative results as two's complement. For
  // example, -0.5 Hz at a 1/256 step gives -128, which becomes 0xFFFFFFFFFFFFFF80.
  return static_cast<std::uint64_t>(std::llround(value / step));
}

// An exponent of -31 gives a step of 2^-31.
double StepOf(SubframeField field) { return std::ldexp(1.0, field.scale_exponent); }

std::uint64_t Steps(double value, SubframeField field) { return Steps(value, StepOf(field)); }

// Angles are broadcast in semicircles.
std::uint64_t SemicircleSteps(double radians, SubframeField field) {
  // π/2 radians is 0.5 semicircles, so with an exponent of -31 this gives 2^30 steps.
  return Steps(radians / kGpsPi, field);
}

// A time in seconds broadcast in whole steps of 16 s.
std::uint64_t TimeSteps(std::int32_t seconds, SubframeField field) {
  // Integer division truncates toward zero instead of rounding. With an exponent of 4, a time of
  // 7200 s gives 450, and 7210 s gives 450 as well.
  return static_cast<std::uint64_t>(seconds / (std::int32_t{1} << field.scale_exponent));
}

void CopyInto(Bytes* out, std::size_t offset, const Bytes& part) {
  // The caller must size out so that offset plus part.size() fits inside it.
  std::copy(part.begin(), part.end(), out->begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

// ---------------------------------------------------------------- RANGECMP --

std::uint32_t EncodeTrackingStatus(const TrackingStatusFields& f) {
  // PlaceField puts each field at its own bit range, and OR joins them into one status word.
  return static_cast<std::uint32_t>(
      PlaceField(f.tracking_state, kTrackingState) | PlaceField(f.sv_channel, kSvChannel) |
      PlaceField(f.phase_lock, kPhaseLock) | PlaceField(f.parity_known, kParityKnown) |
      PlaceField(f.code_locked, kCodeLocked) |
      PlaceField(f.correlator_spacing, kCorrelatorSpacing) |
      PlaceField(f.satellite_system, kSatelliteSystem) | PlaceField(f.grouping, kGrouping) |
      PlaceField(f.frequency, kFrequency) | PlaceField(f.code_type, kCodeType) |
      PlaceField(f.forward_error_correction, kForwardErrorCorrection) |
      PlaceField(f.primary_l1, kPrimaryL1) | PlaceField(f.half_cycle_added, kHalfCycleAdded) |
      PlaceField(f.prn_lock, kPrnLock) | PlaceField(f.channel_assignment, kChannelAssignment));
}

Bytes EncodeRangeCmpRecord(const RangeCmpObservation& o) {
  Bytes out(kRangeCmpRecordSize, 0);
  SetU32(&out, kRangeCmpStatusOffset, o.tracking_status);
  // Doppler and pseudorange share one 64-bit group.
  const std::uint64_t group =
      PlaceField(Steps(o.doppler, kRangeCmpDopplerStep), kRangeCmpDoppler) |
      PlaceField(Steps(o.pseudorange, kRangeCmpPseudorangeStep), kRangeCmpPseudorange);
  // The low 32 bits of the group are written at the offset and the high 32 bits four bytes later.
  SetU32(&out, kRangeCmpDopplerRangeOffset, static_cast<std::uint32_t>(group));
  SetU32(&out, kRangeCmpDopplerRangeOffset + 4, static_cast<std::uint32_t>(group >> 32));
  // The cast keeps only the low 32 bits of the step count, which is how a large ADR wraps modulo
  // the field.
  SetU32(&out, kRangeCmpAdrOffset, static_cast<std::uint32_t>(Steps(o.adr, kRangeCmpAdrStep)));
  out[kRangeCmpStdCodesOffset] =
      static_cast<std::uint8_t>(PlaceField(o.psr_std_code, kRangeCmpPsrStdCode) |
                                PlaceField(o.adr_std_code, kRangeCmpAdrStdCode));
  out[kRangeCmpPrnOffset] = o.prn;
  SetU32(&out, kRangeCmpLockAndCn0Offset,
         static_cast<std::uint32_t>(
             PlaceField(Steps(o.lock_time, kRangeCmpLockTimeStep), kRangeCmpLockTime) |
             PlaceField(Steps(o.cn0 - kRangeCmpCn0Offset, 1.0), kRangeCmpCn0)));
  return out;
}

Bytes EncodeRangeCmpBody(const std::vector<RangeCmpObservation>& observations,
                         std::optional<std::uint32_t> claimed_count) {
  // The size follows the observations actually given, so a claimed_count can disagree with the
  // records that are present.
  Bytes out(kRangeCmpRecordsOffset + observations.size() * kRangeCmpRecordSize, 0);
  SetU32(&out, kRangeCmpCountOffset,
         claimed_count.value_or(static_cast<std::uint32_t>(observations.size())));
  for (std::size_t i = 0; i < observations.size(); ++i) {
    CopyInto(&out, kRangeCmpRecordsOffset + i * kRangeCmpRecordSize,
             EncodeRangeCmpRecord(observations[i]));
  }
  return out;
}

// ------------------------------------------------------------------- RANGE --

Bytes EncodeRangeBody(std::uint32_t count, std::optional<std::uint32_t> record_count) {
  // The count field and the number of records are independent. A count of 5 with record_count 2
  // carries two zeroed records while claiming five.
  Bytes out(kRangeRecordsOffset + kRangeRecordSize * record_count.value_or(count), 0);
  SetU32(&out, kRangeCountOffset, count);
  return out;
}

// ---------------------------------------------------------------- RAWEPHEM --

std::array<HandOverWord, 3> ConsecutiveHandOverWords(std::uint32_t tow_count,
                                                     std::uint8_t alert_flag,
                                                     std::uint8_t anti_spoof_flag) {
  std::array<HandOverWord, 3> how;
  // A tow_count of 1200 gives 1200, 1201 and 1202.
  for (std::uint32_t i = 0; i < 3; ++i) how[i] = {tow_count + i, alert_flag, anti_spoof_flag};
  return how;
}

namespace {

// Telemetry word and HOW: the words 1 and 2 every subframe starts with.
void WriteTlmAndHow(std::uint8_t* subframe, const HandOverWord& how, int subframe_id) {
  WriteField(subframe, kTlmPreamble, kTlmPreambleValue);
  WriteField(subframe, kTowCount, how.tow_count);
  WriteField(subframe, kAlertFlag, how.alert_flag);
  WriteField(subframe, kAntiSpoofFlag, how.anti_spoof_flag);
  WriteField(subframe, kSubframeId, static_cast<std::uint64_t>(subframe_id));
}

void WriteSubframe1(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[0], 1);
  WriteField(s, kWeekNumber, e.week_number);
  WriteField(s, kCodeOnL2, e.code_on_l2);
  WriteField(s, kUraIndex, e.ura_index);
  WriteField(s, kSvHealth, e.sv_health);
  // The 10-bit IODC is split between subframes. An IODC of 677 (0x2A5) puts 2 in kIodcHigh and
  // 0xA5 in kIodeSubframe1.
  WriteField(s, kIodcHigh, e.iodc >> 8);
  WriteField(s, kL2pDataFlag, e.l2p_data_flag);
  WriteField(s, kTgd, Steps(e.tgd, kTgd));
  WriteField(s, kIodeSubframe1, e.iodc & 0xFFu);
  WriteField(s, kToc, TimeSteps(e.toc, kToc));
  WriteField(s, kAf2, Steps(e.af2, kAf2));
  WriteField(s, kAf1, Steps(e.af1, kAf1));
  WriteField(s, kAf0, Steps(e.af0, kAf0));
}

void WriteSubframe2(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[1], 2);
  // The cast to uint8 keeps the low 8 bits of the IODC, so an IODC of 677 gives an IODE of 165.
  // The same rule applies in subframe 3.
  WriteField(s, kIodeSubframe2, e.iode_sf2.value_or(static_cast<std::uint8_t>(e.iodc)));
  WriteField(s, kCrs, Steps(e.crs, kCrs));
  WriteField(s, kDeltaN, SemicircleSteps(e.delta_n, kDeltaN));
  WriteField(s, kM0, SemicircleSteps(e.m0, kM0));
  WriteField(s, kCuc, Steps(e.cuc, kCuc));
  WriteField(s, kE, Steps(e.e, kE));
  WriteField(s, kCus, Steps(e.cus, kCus));
  WriteField(s, kSqrtA, Steps(e.sqrt_a, kSqrtA));
  WriteField(s, kToe, TimeSteps(e.toe, kToe));
  WriteField(s, kFitFlag, e.fit_flag);
  WriteField(s, kAodo, e.aodo);
}

void WriteSubframe3(std::uint8_t* s, const BroadcastEphemeris& e) {
  WriteTlmAndHow(s, e.how[2], 3);
  WriteField(s, kCic, Steps(e.cic, kCic));
  WriteField(s, kOmega0, SemicircleSteps(e.omega0, kOmega0));
  WriteField(s, kCis, Steps(e.cis, kCis));
  WriteField(s, kI0, SemicircleSteps(e.i0, kI0));
  WriteField(s, kCrc, Steps(e.crc, kCrc));
  WriteField(s, kOmega, SemicircleSteps(e.omega, kOmega));
  WriteField(s, kOmegaDot, SemicircleSteps(e.omega_dot, kOmegaDot));
  WriteField(s, kIodeSubframe3, e.iode_sf3.value_or(static_cast<std::uint8_t>(e.iodc)));
  WriteField(s, kIdot, SemicircleSteps(e.idot, kIdot));
}

// The nearest whole number of steps, computed as the decoder computes it.
double Snap(double value, SubframeField field) {
  // The same division and rounding as in Steps, so encoding a snapped value yields exactly the
  // integer it was snapped to.
  return static_cast<double>(std::llround(value / StepOf(field))) * StepOf(field);
}

double SnapAngle(double radians, SubframeField field) {
  // The angle is converted to semicircles, rounded to steps, and converted back with the same
  // kGpsPi that SemicircleSteps uses.
  return static_cast<double>(std::llround(radians / kGpsPi / StepOf(field))) * StepOf(field) *
         kGpsPi;
}

}  // namespace

BroadcastEphemeris ExampleEphemeris(std::uint16_t week_number, std::int32_t toe,
                                    std::uint16_t iodc) {
  BroadcastEphemeris e;
  // toe/6 is the HOW count in 6-second units, and it wraps at 100800, which is 604800 s / 6. A toe
  // of 7200 gives counts 1200 to 1202 with alert 0 and anti-spoof 1.
  e.how = ConsecutiveHandOverWords(static_cast<std::uint32_t>(toe / 6) % 100800, 0, 1);
  // Masked to the 10 bits the subframe carries, so a week of 2100 becomes 52.
  e.week_number = static_cast<std::uint16_t>(week_number & 0x3FF);
  e.code_on_l2 = 1;
  e.ura_index = 0;
  e.sv_health = 0;
  e.iodc = static_cast<std::uint16_t>(iodc & 0x3FF);
  e.l2p_data_flag = 0;
  // Snapping makes each value a whole number of steps, so the decoder reproduces it bit for bit.
  e.tgd = Snap(-1.1175870895e-08, kTgd);
  e.toc = toe;
  e.af2 = 0.0;
  e.af1 = Snap(-1.1368683772e-12, kAf1);
  e.af0 = Snap(1.2345e-04, kAf0);
  e.crs = Snap(12.5, kCrs);
  e.delta_n = SnapAngle(4.5e-09, kDeltaN);
  e.m0 = SnapAngle(1.2, kM0);
  e.cuc = Snap(6.3e-07, kCuc);
  e.e = Snap(0.0102, kE);
  e.cus = Snap(8.9e-06, kCus);
  e.sqrt_a = Snap(5153.65, kSqrtA);
  e.toe = toe;
  e.fit_flag = 0;
  e.aodo = 0;
  e.cic = Snap(-1.1e-07, kCic);
  e.omega0 = SnapAngle(-2.1, kOmega0);
  e.cis = Snap(5.2e-08, kCis);
  e.i0 = SnapAngle(0.96, kI0);
  e.crc = Snap(210.3, kCrc);
  e.omega = SnapAngle(0.7, kOmega);
  e.omega_dot = SnapAngle(-8.1e-09, kOmegaDot);
  e.idot = SnapAngle(2.5e-10, kIdot);
  return e;
}

Bytes EncodeSubframes(const BroadcastEphemeris& ephemeris) {
  // The subframes sit back to back, each kSubframeSize bytes long, in the order 1, 2, 3.
  Bytes out(3 * kSubframeSize, 0);
  WriteSubframe1(out.data(), ephemeris);
  WriteSubframe2(out.data() + kSubframeSize, ephemeris);
  WriteSubframe3(out.data() + 2 * kSubframeSize, ephemeris);
  return out;
}

Bytes EncodeRawEphemBody(std::uint32_t prn, std::uint32_t ref_week, std::uint32_t ref_seconds,
                         const BroadcastEphemeris& ephemeris) {
  Bytes out(kRawEphemBodySize, 0);
  SetU32(&out, kRawEphemPrnOffset, prn);
  SetU32(&out, kRawEphemReferenceWeekOffset, ref_week);
  SetU32(&out, kRawEphemReferenceSecondsOffset, ref_seconds);
  // All three subframes are copied as one block starting at kRawEphemSubframe1.
  CopyInto(&out, kRawEphemSubframe1, EncodeSubframes(ephemeris));
  return out;
}

// ------------------------------------------------------------------ IONUTC --

Bytes EncodeIonUtcBody(const IonUtcFields& f) {
  Bytes out(kMaxIonUtc, 0);
  // Alpha and beta are each four doubles written 8 bytes apart from their own start offsets.
  for (std::size_t i = 0; i < 4; ++i) {
    SetDouble(&out, kIonUtcAlphaOffset + 8 * i, f.alpha[i]);
    SetDouble(&out, kIonUtcBetaOffset + 8 * i, f.beta[i]);
  }
  SetU32(&out, kIonUtcWeekOffset, f.utc_week);
  SetU32(&out, kIonUtcTotOffset, f.utc_tot);
  SetDouble(&out, kIonUtcA0Offset, f.utc_a0);
  SetDouble(&out, kIonUtcA1Offset, f.utc_a1);
  SetU32(&out, kIonUtcLeapWeekOffset, f.leap_week);
  SetU32(&out, kIonUtcLeapDayOffset, f.leap_day);
  // The leap-second fields are signed and are written with SetI32.
  SetI32(&out, kIonUtcDeltaTlsOffset, f.delta_t_ls);
  SetI32(&out, kIonUtcDeltaTlsfOffset, f.delta_t_lsf);
  SetU32(&out, kIonUtcReservedOffset, f.deltat_reserved);
  return out;
}

// ----------------------------------------------------------------- BESTPOS --

Bytes EncodeBestPosBody(const BestPosFields& f) {
  Bytes out(kMaxBestPos, 0);
  SetU32(&out, kBestPosSolutionStatusOffset, f.solution_status);
  SetU32(&out, kBestPosPositionTypeOffset, f.position_type);
  SetDouble(&out, kBestPosLatitudeOffset, f.latitude);
  SetDouble(&out, kBestPosLongitudeOffset, f.longitude);
  SetDouble(&out, kBestPosHeightOffset, f.height);
  SetFloat(&out, kBestPosUndulationOffset, f.undulation);
  SetU32(&out, kBestPosDatumOffset, f.datum_id);
  SetFloat(&out, kBestPosLatitudeStdOffset, f.latitude_std);
  SetFloat(&out, kBestPosLongitudeStdOffset, f.longitude_std);
  SetFloat(&out, kBestPosHeightStdOffset, f.height_std);
  return out;
}

// ----------------------------------------------------------------- VERSION --

Bytes EncodeVersionBody(const std::vector<VersionComponentFields>& components,
                        std::optional<std::uint32_t> claimed_count) {
  // The size follows the components given, while the count field may be overridden, as in
  // RANGECMP.
  Bytes out(kVersionBlocksOffset + components.size() * kVersionBlockSize, 0);
  SetU32(&out, kVersionCountOffset,
         claimed_count.value_or(static_cast<std::uint32_t>(components.size())));
  for (std::size_t i = 0; i < components.size(); ++i) {
    const VersionComponentFields& c = components[i];
    const std::size_t block = kVersionBlocksOffset + i * kVersionBlockSize;
    SetU32(&out, block + kVersionTypeOffset, c.component_type);
    // Each text field is written into a slot of fixed width kVersionTextSize.
    SetText(&out, block + kVersionModelOffset, c.model, kVersionTextSize);
    SetText(&out, block + kVersionSerialNumberOffset, c.serial_number, kVersionTextSize);
    SetText(&out, block + kVersionFurtherTextOffset, c.further_text, kVersionTextSize);
    SetText(&out, block + kVersionSwVersionOffset, c.sw_version, kVersionTextSize);
  }
  return out;
}

// ---------------------------------------------------------------- GROUPDEF --

Bytes EncodeGroupDefBody(const GroupDefFields& f) {
  // The size is 168 bytes plus 24 per log specification, taken from log_specs rather than from
  // claimed_spec_count.
  Bytes out(kGroupDefSpecsOffset + f.log_specs.size() * kGroupDefSpecSize, 0);
  SetText(&out, kGroupDefFurtherTextOffset, f.further_text, kGroupDefFurtherTextSize);
  SetText(&out, kGroupDefSessionOffset, f.session_text, kGroupDefSessionSize);
  SetText(&out, kGroupDefAntennaNumberOffset, f.antenna_number, kGroupDefAntennaNumberSize);
  SetText(&out, kGroupDefAntennaTextOffset, f.antenna_text, kGroupDefAntennaTextSize);
  SetFloat(&out, kGroupDefAntennaHeightOffset, f.antenna_height);
  SetFloat(&out, kGroupDefElevationMaskOffset, f.elevation_mask);
  SetText(&out, kGroupDefMarkerNumberOffset, f.marker_number, kGroupDefMarkerNumberSize);
  SetText(&out, kGroupDefMarkerNameOffset, f.marker_name, kGroupDefMarkerNameSize);
  SetU32(&out, kGroupDefSpecCountOffset,
         f.claimed_spec_count.value_or(static_cast<std::uint32_t>(f.log_specs.size())));
  for (std::size_t i = 0; i < f.log_specs.size(); ++i) {
    const std::size_t entry = kGroupDefSpecsOffset + i * kGroupDefSpecSize;
    SetU32(&out, entry + kLogSpecMessageIdOffset, f.log_specs[i].message_id);
    SetU32(&out, entry + kLogSpecTriggerOffset, f.log_specs[i].trigger);
    SetFloat(&out, entry + kLogSpecPeriodOffset, f.log_specs[i].period);
  }
  return out;
}

// -------------------------------------------------------------- PROJECTDEF --

Bytes EncodeProjectDefBody(const std::string& text_1, const std::string& text_2,
                           const std::string& text_3) {
  // The size is fixed at kMaxProjectDef, and the three texts go into slots of equal width.
  Bytes out(kMaxProjectDef, 0);
  SetText(&out, kProjectDefText1Offset, text_1, kProjectDefTextSize);
  SetText(&out, kProjectDefText2Offset, text_2, kProjectDefTextSize);
  SetText(&out, kProjectDefText3Offset, text_3, kProjectDefTextSize);
  return out;
}

// ----------------------------------------------- TIME, FILEHDR, SITEDEF ----

Bytes EncodePlainBody(std::size_t size, std::uint8_t fill) { return Bytes(size, fill); }

}  // namespace zodadoz::codec
