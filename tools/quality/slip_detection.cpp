/*
 * Flags cycle slips along one satellite's observations in epoch order. ContinuesRun decides
 * whether two neighbouring observations belong to one run. FindSlips marks receiver-reported
 * slips, then applies the geometry-free step test and the Melbourne-Wübbena test; the latter is
 * checked against running statistics that restart whenever a run breaks. All Melbourne-Wübbena
 * values are computed before the main pass so that the test can look one observation ahead.
 */
#include "quality/slip_detection.h"

#include <algorithm>
#include <cmath>

#include "codec/gps_signal.h"

namespace zodadoz::quality {

namespace {

constexpr double kGeometryFreeLimit = 0.15;  // m
constexpr double kGeometryFreeRate = 0.001;  // m/s: the ionosphere's drift allowed for
constexpr double kWideLaneSigmas = 4.0;
constexpr double kWideLaneFloor = 2.0;  // cycles
constexpr std::size_t kWideLaneWarmUp = 10;

constexpr double kF1 = codec::kL1Frequency;
constexpr double kF2 = codec::kL2Frequency;
// About 0.86 m for the GPS L1 and L2 frequencies.
constexpr double kWideLaneWavelength = codec::kSpeedOfLight / (kF1 - kF2);

// Melbourne-Wübbena in wide-lane cycles, NaN without both codes and phases.
double MelbourneWubbena(const SatelliteObservation& o) {
  // With phases and codes both in metres, this difference removes geometry, clocks and the
  // ionosphere to first order, leaving the wide-lane ambiguity plus noise; dividing by the
  // wavelength gives cycles, and a NaN phase yields NaN.
  const double wide_phase = (kF1 * o.l1 - kF2 * o.l2) / (kF1 - kF2);
  const double narrow_code = (kF1 * o.p1 + kF2 * o.p2) / (kF1 + kF2);
  return (wide_phase - narrow_code) / kWideLaneWavelength;
}

// Running mean and variance of one run (Welford).
struct RunningStatistics {
  std::size_t count = 0;
  double mean = 0.0;
  double m2 = 0.0;
  void Reset() { *this = RunningStatistics{}; }
  void Add(double x) {
    ++count;
    const double delta = x - mean;
    mean += delta / static_cast<double>(count);
    // The Welford update multiplies by the distance to the updated mean, which keeps m2 from
    // losing precision.
    m2 += delta * (x - mean);
  }
  // Below two values the sigma is 0, so the two-cycle floor then sets the limit.
  double Sigma() const { return count > 1 ? std::sqrt(m2 / static_cast<double>(count - 1)) : 0.0; }
};

}  // namespace

bool ContinuesRun(const std::vector<SatelliteObservation>& observations, std::size_t index,
                  const std::vector<bool>& after_gap) {
  if (index == 0) return false;
  const std::uint32_t epoch = observations[index].epoch;
  // after_gap is indexed by store epoch; for example, epochs 41 and 42 form one run unless epoch
  // 42 follows a gap.
  return observations[index - 1].epoch + 1 == epoch && !after_gap[epoch];
}

std::vector<SlipFlags> FindSlips(const std::vector<SatelliteObservation>& observations,
                                 const std::vector<double>& times,
                                 const std::vector<bool>& after_gap) {
  const std::size_t n = observations.size();
  std::vector<SlipFlags> flags(n);
  std::vector<double> mw(n);
  for (std::size_t k = 0; k < n; ++k) {
    const SatelliteObservation& o = observations[k];
    // A missing code gives NaN here; a missing phase already makes MelbourneWubbena return NaN.
    mw[k] = std::isnan(o.p1) || std::isnan(o.p2) ? std::nan("") : MelbourneWubbena(o);
  }
  RunningStatistics wide_lane;
  for (std::size_t k = 0; k < n; ++k) {
    const SatelliteObservation& o = observations[k];
    const bool continues = ContinuesRun(observations, k, after_gap);
    const SatelliteObservation* previous = continues ? &observations[k - 1] : nullptr;
    if (previous != nullptr) {
      // Counts only when the indicator is set and that frequency's phase is present at both
      // epochs, so an indicator at the first epoch of a run is never counted.
      flags[k].reported = (o.l1_slip && !std::isnan(o.l1) && !std::isnan(previous->l1)) ||
                          (o.l2_slip && !std::isnan(o.l2) && !std::isnan(previous->l2));
    }
    const bool phases = !std::isnan(o.l1) && !std::isnan(o.l2);
    if (!phases) {
      // A missing phase breaks the Melbourne-Wübbena run as well as the geometry-free test.
      wide_lane.Reset();
      continue;
    }
    const bool tested =
        previous != nullptr && !std::isnan(previous->l1) && !std::isnan(previous->l2);
    if (tested) {
      const double dt = times[o.epoch] - times[previous->epoch];
      const double gf_step = (o.l1 - o.l2) - (previous->l1 - previous->l2);
      // For example, epochs 1 s apart allow 0.151 m, and epochs 30 s apart allow 0.18 m.
      bool slip = std::fabs(gf_step) > kGeometryFreeLimit + kGeometryFreeRate * dt;
      if (!std::isnan(mw[k]) && wide_lane.count >= kWideLaneWarmUp) {
        // For example, a sigma of 0.3 cycles gives 1.2, which the floor raises to 2 cycles.
        const double limit = std::max(kWideLaneSigmas * wide_lane.Sigma(), kWideLaneFloor);
        const double departure = mw[k] - wide_lane.mean;
        // The next epoch of the run must stand off the same way.
        const bool next_in_run =
            k + 1 < n && ContinuesRun(observations, k + 1, after_gap) && !std::isnan(mw[k + 1]);
        const double next_departure = next_in_run ? mw[k + 1] - wide_lane.mean : 0.0;
        // A lone outlier whose next value returns to the mean is not a slip; at the last epoch of
        // a run next_departure is 0, so only the geometry-free test can fire there.
        slip = slip || (std::fabs(departure) > limit && std::fabs(next_departure) > limit &&
                        (departure > 0) == (next_departure > 0));
      }
      flags[k].detected = slip;
    }
    // After a slip or an untested epoch, the statistics restart and the current value becomes the
    // first of the new run.
    if (!tested || flags[k].reported || flags[k].detected) wide_lane.Reset();
    if (!std::isnan(mw[k])) wide_lane.Add(mw[k]);
  }
  return flags;
}

}  // namespace zodadoz::quality
