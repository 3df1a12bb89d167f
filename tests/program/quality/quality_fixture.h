// Hand-made observations and ephemerides for the quality check's tests.
#pragma once

#include <vector>

#include "quality/satellite_series.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

// A circular orbit of GPS size in the equatorial plane... or tilted by
// `inclination`, whose node lies at `node` and which is at argument of
// latitude `phase` at its reference time (second 0 of week 2408).
KTR_EPH_PRN_REC CircularEphemeris(double inclination, double node, double phase);

// A satellite's observations at epochs 0..count-1: range ρ = 2e7 m + 10 m per
// epoch, ionosphere I (L1, m) rising 1 mm per epoch, the given code errors,
// and phases with constant ambiguities (whole cycles) that jump where told.
struct SeriesRecipe {
  std::size_t count = 0;
  std::vector<double> p1_error;  // one per epoch; empty: none
  std::vector<double> p2_error;
  std::size_t jump_at = 0;  // 0: no jump
  int l1_jump = 0;          // cycles
  int l2_jump = 0;
};
std::vector<quality::SatelliteObservation> MakeSeries(const SeriesRecipe& recipe);
// Clean observations at `count` epochs.
std::vector<quality::SatelliteObservation> MakeSeries(std::size_t count);

}  // namespace zodadoz::testing
