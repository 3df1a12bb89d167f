#include "rinex/observation_values.h"

#include "codec/gps_signal.h"
#include "format/rounding.h"
#include "rinex/observation_records.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

using codec::kL1Frequency;
using codec::kL2Frequency;
using codec::kSpeedOfLight;

int SignalStrength(std::uint8_t has_cn0, float cn0) {
  return has_cn0 != 0 ? SignalStrengthDigit(cn0) : 0;
}

}  // namespace

EpochTime ComputeEpochTime(const KTR_OBS_EPOCH& epoch, bool clock_offset_applied) {
  EpochTime time{CorrectGpsWeek(static_cast<std::uint16_t>(epoch.gps_week)), epoch.gps_seconds,
                 epoch.clock_offset};
  if (clock_offset_applied) {
    time.seconds = epoch.gps_seconds - epoch.clock_offset;
    time.clock_offset = RoundToPowerOfTen(epoch.clock_offset, -9);
    // An epoch at the very start of a week moves into the week before.
    if (time.seconds < 0.0 && time.week > 0) {
      time.seconds += kSecondsPerWeek;
      time.week -= 1;
    }
  }
  return time;
}

ObservationValue FieldValue(const KTR_OBS_EPOCH_REC& rec, ObservationField field, double dt) {
  const bool anti_spoofing = rec.anti_spoofing == 1;
  switch (field) {
    case ObservationField::kL1Phase:
      return {rec.has_l1_phase != 0 && rec.l1_phase_ok != 0, rec.l1_phase - dt * kL1Frequency,
              rec.l1_slip != 0 ? 1 : 0, SignalStrength(rec.has_l1_cn0, rec.l1_cn0)};
    case ObservationField::kL1Code:
      return {rec.has_l1_code != 0, rec.l1_pseudorange - dt * kSpeedOfLight, 0,
              SignalStrength(rec.has_l1_cn0, rec.l1_cn0)};
    case ObservationField::kL2Phase:
      return {rec.has_l2_phase != 0 && rec.l2_phase_ok != 0, rec.l2_phase - dt * kL2Frequency,
              (rec.l2_slip != 0 ? 1 : 0) + (anti_spoofing ? 4 : 0),
              SignalStrength(rec.has_l2_cn0, rec.l2_cn0)};
    case ObservationField::kL2Code:
      return {rec.has_l2_code != 0, rec.l2_pseudorange - dt * kSpeedOfLight, anti_spoofing ? 4 : 0,
              SignalStrength(rec.has_l2_cn0, rec.l2_cn0)};
    case ObservationField::kL1Doppler:
      return {rec.has_l1_doppler != 0, static_cast<double>(rec.l1_doppler), 0, 0};
  }
  return {false, 0.0, 0, 0};
}

}  // namespace zodadoz
