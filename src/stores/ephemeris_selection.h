// Choice of the broadcast ephemeris in force for an observation.
#pragma once

#include <cstdint>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// 0 with both indexes set; -1 when the PRN has no usable list; -2 when the
// candidate does not cover the observation time (each logged).
int FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                      std::uint32_t* entry_index, std::uint32_t* record_index,
                      const KTR_EPH* eph_store);

// Sets the record's health and anti_spoofing; always 0.
int AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                    const KTR_EPH* eph_store);

// Curve fit interval in hours (fit interval flag and IODC).
double FitIntervalHours(std::uint8_t fit_flag, std::int16_t iodc);

}  // namespace zodadoz
