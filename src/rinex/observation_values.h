// The values one satellite record gives each observation type, and the time
// of an epoch, as every observation file of the program writes them.
#pragma once

#include <cstdint>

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

// The value of one observation type for a satellite; carrier phases and
// ranges lose the receiver clock offset `dt` (0 when it is not applied).
ObservationValue FieldValue(const KTR_OBS_EPOCH_REC& rec, ObservationField field, double dt);

}  // namespace zodadoz
