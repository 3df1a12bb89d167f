/*
 * Builds the hand-made test inputs declared in the header. One function gives a broadcast
 * ephemeris with only orbit size, tilt, node, phase and IODC set. The other gives dual-frequency
 * observation series whose codes and phases all follow from one range and one L1 ionosphere value
 * per epoch. The count-only MakeSeries fills a default recipe and hands it to the full one, so it
 * gives the same series with no code errors and no jumps.
 */
#include "quality_fixture.h"

#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::testing {

KTR_EPH_PRN_REC CircularEphemeris(double inclination, double node, double phase) {
  // Value-initialising zeroes every other term, so eccentricity, clock and correction terms stay
  // zero and the orbit stays circular.
  KTR_EPH_PRN_REC e{};
  e.ref_week = 2408;
  e.ref_seconds = 0;
  e.toe = 0;
  e.toc = 0;
  e.sqrt_a = 5153.7;
  e.i0 = inclination;
  e.omega0 = node;
  e.m0 = phase;
  e.iodc = 10;
  return e;
}

std::vector<quality::SatelliteObservation> MakeSeries(const SeriesRecipe& r) {
  const double gamma = std::pow(codec::kL1Frequency / codec::kL2Frequency, 2);
  const double lambda1 = 1.0 / codec::kL1CyclesPerMetre;
  const double lambda2 = 1.0 / codec::kL2CyclesPerMetre;
  std::vector<quality::SatelliteObservation> series;
  for (std::size_t k = 0; k < r.count; ++k) {
    const double rho = 2e7 + 10.0 * static_cast<double>(k);
    const double iono = 3.0 + 0.001 * static_cast<double>(k);
    // A jump_at of 0 means no jump, so a jump at epoch 0 cannot be asked for. From jump_at on,
    // every epoch carries the extra cycles, so the phase steps once and stays stepped.
    const bool jumped = r.jump_at != 0 && k >= r.jump_at;
    quality::SatelliteObservation o;
    o.epoch = static_cast<std::uint32_t>(k);
    // An empty error vector adds nothing. A non-empty one is indexed by k, so it must hold at
    // least count values.
    o.p1 = rho + iono + (r.p1_error.empty() ? 0.0 : r.p1_error[k]);
    o.p2 = rho + gamma * iono + (r.p2_error.empty() ? 0.0 : r.p2_error[k]);
    o.l1 = rho - iono + lambda1 * (1234.0 + (jumped ? r.l1_jump : 0));
    o.l2 = rho - gamma * iono + lambda2 * (-987.0 + (jumped ? r.l2_jump : 0));
    o.cn0_l1 = 45.0f;
    o.cn0_l2 = 38.0f;
    series.push_back(o);
  }
  return series;
}

std::vector<quality::SatelliteObservation> MakeSeries(std::size_t count) {
  SeriesRecipe recipe;
  recipe.count = count;
  return MakeSeries(recipe);
}

}  // namespace zodadoz::testing
