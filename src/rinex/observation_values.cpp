#include "rinex/observation_values.h"

#include "format/rounding.h"
#include "time/gps_time.h"

namespace zodadoz {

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

}  // namespace zodadoz
