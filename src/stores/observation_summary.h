// End-of-file pass over the observation store into KTR_OBS_INFO.
#pragma once

#include "base/diagnostics.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Adds the summary of every epoch to `obs_info` (cleared by the caller) and
// sets every record's health and anti_spoofing from the ephemeris in force.
// False, with an error, when the store holds no epoch.
bool SummariseObservations(KTR_OBS* obs_store, const KTR_EPH* eph_store, KTR_OBS_INFO* obs_info,
                           const LogSink& log);

}  // namespace zodadoz
