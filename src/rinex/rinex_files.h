// The RINEX conversion driver: opens both files and writes header and records.
#pragma once

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// 0 when every step succeeded, -1 at the first failure.
int WriteRinexFiles(const KTR_OBS* obs_store, const KTR_EPH* eph_store);

// 0 when both files are open, -1 otherwise (logged).
int OpenRinexFiles();

}  // namespace zodadoz
