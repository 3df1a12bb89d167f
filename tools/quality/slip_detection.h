// Cycle slips of one satellite: those the receiver reported and those found
// in the data.
//
// Reported: a loss-of-lock indicator on a frequency whose phase is present
// at this epoch and at the satellite's previous epoch, with no gap between
// (the indicator the receiver sets when it first locks onto a rising
// satellite or a frequency is no slip).
//
// Found, by two tests on successive epochs of an unbroken run:
//   - the geometry-free phase GF = L1 - L2 (metres) moves by more than
//     0.15 m plus 1 mm for every second between the two epochs (the
//     ionosphere alone can move it by a decimetre from one second to the
//     next, and even the broadcast model steps by that much at the edge of
//     its daytime term);
//   - the Melbourne-Wübbena combination (wide-lane phase less narrow-lane
//     code, in wide-lane cycles) departs from the mean of its run so far by
//     more than four standard deviations of that run and by more than two
//     cycles, at this epoch and the next on the same side (a step, not a
//     stray value), once the run holds ten values.
// A run restarts at a gap, at a reported or found slip and where either
// phase is missing.
#pragma once

#include <cstddef>
#include <vector>

#include "quality/satellite_series.h"

namespace zodadoz::quality {

struct SlipFlags {
  bool reported = false;
  bool detected = false;
};

// One flag pair per observation of `observations`. `times` are the store's
// epoch times and `after_gap` marks epochs that follow a gap.
std::vector<SlipFlags> FindSlips(const std::vector<SatelliteObservation>& observations,
                                 const std::vector<double>& times,
                                 const std::vector<bool>& after_gap);

// Whether the observation at `index` continues the run of the one before
// it: consecutive epochs with no gap between them.
bool ContinuesRun(const std::vector<SatelliteObservation>& observations, std::size_t index,
                  const std::vector<bool>& after_gap);

}  // namespace zodadoz::quality
