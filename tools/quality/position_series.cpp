/*
 * Feeds epochs of the observation store to SolvePosition. SolveEpoch pairs each L1 code with the
 * ephemeris in force. SolveEpochs thins the epochs to one every kFixSeconds and starts each solve
 * from the previous fix. FirstFix searches from the origin, and SummarisePositions reduces the
 * fixes to mean, scatter, offset and PDOP figures.
 */
#include "quality/position_series.h"

#include <algorithm>
#include <cmath>

namespace zodadoz::quality {

namespace {

std::optional<PositionFix> SolveEpoch(const KTR_OBS_EPOCH& epoch,
                                      const EphemerisInForce& ephemerides, const KTR_IONUTC& ionutc,
                                      const Vec3& start, double mask_deg,
                                      std::vector<CodeRange>* ranges) {
  // The callers reuse this vector across epochs, so it is cleared first. A satellite without L1
  // code or without an ephemeris in force is left out.
  ranges->clear();
  for (std::uint32_t j = 0; j < epoch.record_count; ++j) {
    const KTR_OBS_EPOCH_REC& r = epoch.records[j];
    if (!r.has_l1_code) continue;
    CodeRange range;
    range.ephemeris = ephemerides.Find(r.prn, epoch.gps_week, epoch.gps_seconds);
    if (range.ephemeris == nullptr) continue;
    range.p1 = r.l1_pseudorange;
    // A NaN p2 makes SolvePosition use L1 code with the ionosphere model.
    range.p2 = r.has_l2_code ? r.l2_pseudorange : std::nan("");
    ranges->push_back(range);
  }
  return SolvePosition(epoch.gps_week, epoch.gps_seconds, *ranges, ionutc, start, mask_deg);
}

}  // namespace

std::vector<std::optional<PositionFix>> SolveEpochs(const KTR_OBS& obs_store,
                                                    const EphemerisInForce& ephemerides,
                                                    const KTR_IONUTC& ionutc, const Vec3& start,
                                                    double mask_deg) {
  std::vector<std::optional<PositionFix>> fixes(obs_store.epoch_count);
  std::vector<CodeRange> ranges;
  Vec3 from = start;
  double last = 0.0;
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
    const KTR_OBS_EPOCH& epoch = obs_store.epochs[i];
    const double t = static_cast<double>(epoch.gps_week) * 604800.0 + epoch.gps_seconds;
    // An epoch is skipped while it is less than 30 s (less a millisecond of slack) after the last
    // attempted one; with 1-s data, the epochs at 0, 30 and 60 s are solved. An earlier time than
    // last is solved anyway, and last moves even when the fix fails.
    if (i > 0 && t - last < kFixSeconds - 1e-3 && t >= last) continue;
    last = t;
    fixes[i] = SolveEpoch(epoch, ephemerides, ionutc, from, mask_deg, &ranges);
    // Each epoch starts from the last fix: fewer rounds to settle.
    if (fixes[i]) from = fixes[i]->position;
  }
  return fixes;
}

std::optional<PositionFix> FirstFix(const KTR_OBS& obs_store, const EphemerisInForce& ephemerides,
                                    const KTR_IONUTC& ionutc, double mask_deg) {
  std::vector<CodeRange> ranges;
  // Each epoch starts again from the origin. The first epoch that yields a fix is returned, and
  // none when no epoch does.
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
    const std::optional<PositionFix> fix =
        SolveEpoch(obs_store.epochs[i], ephemerides, ionutc, Vec3{}, mask_deg, &ranges);
    if (fix) return fix;
  }
  return std::nullopt;
}

PositionSummary SummarisePositions(const std::vector<std::optional<PositionFix>>& fixes,
                                   const std::optional<Vec3>& reference) {
  PositionSummary s;
  Vec3 sum;
  double pdop_sum = 0.0;
  double pdop_max = 0.0;
  for (const std::optional<PositionFix>& fix : fixes) {
    if (!fix) continue;
    ++s.fixes;
    sum = sum + fix->position;
    pdop_sum += fix->pdop;
    pdop_max = std::max(pdop_max, fix->pdop);
  }
  // With no fixes, every optional figure stays empty.
  if (s.fixes == 0) return s;
  const double n = static_cast<double>(s.fixes);
  const Vec3 mean = (1.0 / n) * sum;
  // rms_3d is the root of the mean squared distance from the mean; two fixes 1 m either side of it
  // give 1 m.
  double scatter = 0.0;
  for (const std::optional<PositionFix>& fix : fixes) {
    if (!fix) continue;
    const double d = Norm(fix->position - mean);
    scatter += d * d;
  }
  s.mean = mean;
  s.rms_3d = std::sqrt(scatter / n);
  if (reference) s.offset = Norm(mean - *reference);
  s.pdop_mean = pdop_sum / n;
  s.pdop_max = pdop_max;
  return s;
}

}  // namespace zodadoz::quality
