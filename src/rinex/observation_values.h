// The values one satellite record gives each observation type, and the time
// of an epoch, as every observation file of the program writes them.
#pragma once

#include <cstdint>

#include "codec/gps_signal.h"
#include "rinex/observation_records.h"
#include "rinex/observation_types.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

struct ObservationValue {
  bool present;
  double value;
  int loss_of_lock;
  int signal_strength;
};

// The epoch time: with the clock offset applied, the receiver time corrected
// by the offset. The offset that the epoch line and the corrections use is
// rounded to the nanosecond.
struct EpochTime {
  std::int64_t week;
  double seconds;
  double clock_offset;
};

EpochTime ComputeEpochTime(const KTR_OBS_EPOCH& epoch, bool clock_offset_applied);

// The signal strength digit of a C/N0 the receiver may not have sent.
inline int SignalStrengthIfSent(std::uint8_t has_cn0, float cn0) {
  return has_cn0 != 0 ? SignalStrengthDigit(cn0) : 0;
}

// The value of one observation type for a satellite; carrier phases and
// ranges lose the receiver clock offset `dt` (0 when it is not applied).
inline ObservationValue FieldValue(const KTR_OBS_EPOCH_REC& rec, ObservationField field,
                                   double dt) {
  const bool anti_spoofing = rec.anti_spoofing == 1;
  switch (field) {
    case ObservationField::kL1Phase:
      return {rec.has_l1_phase != 0 && rec.l1_phase_ok != 0,
              rec.l1_phase - dt * codec::kL1Frequency, rec.l1_slip != 0 ? 1 : 0,
              SignalStrengthIfSent(rec.has_l1_cn0, rec.l1_cn0)};
    case ObservationField::kL1Code:
      return {rec.has_l1_code != 0, rec.l1_pseudorange - dt * codec::kSpeedOfLight, 0,
              SignalStrengthIfSent(rec.has_l1_cn0, rec.l1_cn0)};
    case ObservationField::kL2Phase:
      return {rec.has_l2_phase != 0 && rec.l2_phase_ok != 0,
              rec.l2_phase - dt * codec::kL2Frequency,
              (rec.l2_slip != 0 ? 1 : 0) + (anti_spoofing ? 4 : 0),
              SignalStrengthIfSent(rec.has_l2_cn0, rec.l2_cn0)};
    case ObservationField::kL2Code:
      return {rec.has_l2_code != 0, rec.l2_pseudorange - dt * codec::kSpeedOfLight,
              anti_spoofing ? 4 : 0, SignalStrengthIfSent(rec.has_l2_cn0, rec.l2_cn0)};
    case ObservationField::kL1Doppler:
      return {rec.has_l1_doppler != 0, static_cast<double>(rec.l1_doppler), 0, 0};
  }
  return {false, 0.0, 0, 0};
}

}  // namespace zodadoz
