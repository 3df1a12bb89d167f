// The host's observation store: one epoch per accepted RANGECMP, L1 and L2
// merged per PRN, loss-of-lock flags against the previous epoch.
#pragma once

#include <cstdint>

#include "base/diagnostics.h"
#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Appends one epoch for the message time (header week and milliseconds).
// False when memory ran out (logged).
bool AddObservationSet(KTR_OBS* store, const ObservationSet& set, std::uint32_t gps_week,
                       std::uint32_t gps_milliseconds, const LogSink& log);

// Sorts one epoch's records by ascending PRN.
void SortEpochRecords(KTR_OBS* store, std::uint32_t epoch_index);

}  // namespace zodadoz
