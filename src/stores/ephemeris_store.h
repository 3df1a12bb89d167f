// The host's ephemeris store: one list per PRN in arrival order.
#pragma once

#include "base/diagnostics.h"
#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Appends the ephemeris to its PRN's list. False when memory ran out
// (logged).
bool AddEphemeris(KTR_EPH* store, const EphemerisRecord& ephemeris, const LogSink& log);

// Sorts the PRN entries by ascending PRN; records keep their order.
void SortEphemerisPrns(KTR_EPH* store);

}  // namespace zodadoz
