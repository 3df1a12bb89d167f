// The host's ephemeris store: one list per PRN in arrival order.
#pragma once

#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// 0, or -1 when memory ran out (logged).
int AddEphemeris(KTR_EPH* store, const EphemerisRecord& ephemeris);

// Sorts the PRN entries by ascending PRN; records keep their order.
void SortEphemerisPrns(KTR_EPH* store);

}  // namespace zodadoz
