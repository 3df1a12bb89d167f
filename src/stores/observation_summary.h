// End-of-file pass over the observation store into KTR_OBS_INFO.
#pragma once

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Fills the context's KTR_OBS_INFO and every record's health and
// anti_spoofing. 0, or -1 when the store holds no epoch.
int SummariseObservations(KTR_OBS* obs_store, const KTR_EPH* eph_store);

}  // namespace zodadoz
