// The least work any converter of the receiver's raw files must do: read the
// file, check every frame's CRC (lower_bound_crc.h), unpack every observation
// record, and format the RINEX observation lines and the report's satellite
// lines with the fastest exact number formatting we have
// (lower_bound_format.h). It keeps nothing between epochs beyond what the
// slip flags need, selects no ephemeris and writes no headers or navigation
// file, so the library's whole conversion can only be slower; how much
// slower is the benchmark's main figure.
#pragma once

#include "phase_runner.h"

namespace zodadoz::bench {

// Writes lower.obs and lower.rep into the output directory. Returns 0, or
// -1 when a file cannot be opened or written or a frame fails its CRC.
int RunLowerBound(const PhaseInput& input);

}  // namespace zodadoz::bench
