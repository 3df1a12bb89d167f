/*
 * Computes the MP1 and MP2 combinations for each observation of one satellite and splits each
 * series into arcs at breaks. It removes the mean of each arc that is long enough and accumulates
 * the squares for the RMS figures.
 */
#include "quality/multipath.h"

#include <cmath>
#include <limits>

#include "codec/gps_signal.h"

namespace zodadoz::quality {

namespace {

// γ = (f1/f2)², the squared ratio of the L1 and L2 frequencies, used by both combinations.
constexpr double kGamma =
    (codec::kL1Frequency / codec::kL2Frequency) * (codec::kL1Frequency / codec::kL2Frequency);

// Removes the mean of [begin, end) from one combination and adds the arc to
// the sums when long enough; shorter arcs stay NaN.
void CloseArc(const std::vector<double>& raw, std::size_t begin, std::size_t end,
              std::vector<float>* out, SquareSum* squares) {
  std::size_t n = 0;
  double sum = 0.0;
  for (std::size_t k = begin; k < end; ++k) {
    if (!std::isnan(raw[k])) {
      sum += raw[k];
      ++n;
    }
  }
  // An arc with fewer than ten present values leaves its entries NaN and adds nothing to the sums.
  if (n < kMinimumArcEpochs) return;
  const double mean = sum / static_cast<double>(n);
  for (std::size_t k = begin; k < end; ++k) {
    if (std::isnan(raw[k])) continue;
    // For example, in an arc whose values average 2.0, a value of 2.5 stores 0.5 and adds 0.25 to
    // the sum of squares.
    const double v = raw[k] - mean;
    (*out)[k] = static_cast<float>(v);
    squares->sum += v * v;
    ++squares->count;
  }
}

// Arcs of one combination: runs of present values on consecutive epochs
// with no slip.
void Arcs(const std::vector<double>& raw, const std::vector<SatelliteObservation>& observations,
          const std::vector<SlipFlags>& slips, const std::vector<bool>& after_gap,
          std::vector<float>* out, SquareSum* squares) {
  out->assign(raw.size(), std::numeric_limits<float>::quiet_NaN());
  std::size_t begin = 0;
  // Running to k == size closes the last arc. A break at k closes [begin, k) and starts the next
  // arc at k. An arc that begins on a missing value still works, because CloseArc skips NaN
  // entries.
  for (std::size_t k = 0; k <= raw.size(); ++k) {
    const bool breaks = k == raw.size() || std::isnan(raw[k]) || slips[k].reported ||
                        slips[k].detected || !ContinuesRun(observations, k, after_gap) ||
                        std::isnan(raw[k - 1]);
    if (!breaks) continue;
    CloseArc(raw, begin, k, out, squares);
    begin = k;
  }
}

}  // namespace

double RawMp1(const SatelliteObservation& o) {
  // A missing code or phase is NaN and makes the result NaN, which Arcs treats as a break.
  const double a = 2.0 / (kGamma - 1.0);
  return o.p1 - (1.0 + a) * o.l1 + a * o.l2;
}

double RawMp2(const SatelliteObservation& o) {
  const double b = 2.0 * kGamma / (kGamma - 1.0);
  return o.p2 - b * o.l1 + (b - 1.0) * o.l2;
}

SatelliteMultipath ComputeMultipath(const std::vector<SatelliteObservation>& observations,
                                    const std::vector<SlipFlags>& slips,
                                    const std::vector<bool>& after_gap) {
  std::vector<double> mp1(observations.size());
  std::vector<double> mp2(observations.size());
  for (std::size_t k = 0; k < observations.size(); ++k) {
    mp1[k] = RawMp1(observations[k]);
    mp2[k] = RawMp2(observations[k]);
  }
  SatelliteMultipath result;
  Arcs(mp1, observations, slips, after_gap, &result.mp1, &result.mp1_squares);
  Arcs(mp2, observations, slips, after_gap, &result.mp2, &result.mp2_squares);
  return result;
}

}  // namespace zodadoz::quality
