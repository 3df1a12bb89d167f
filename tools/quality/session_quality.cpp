/*
 * Builds the quality report for one decoded session by running the other quality steps in a fixed
 * order. Epoch times come first, because the epoch statistics, the per-epoch points and the slip
 * tests all index by store epoch. A reference position is then taken from the options or, failing
 * that, from a first single-point fix. With a reference, the sky track and per-epoch fixes are
 * computed; without one, every look angle and PDOP is NaN. Each PRN is then checked in ascending
 * order and its figures are folded into the session totals, and finally the observation points are
 * put in epoch order.
 */
#include "quality/session_quality.h"

#include <algorithm>
#include <cmath>

#include "quality/ephemeris_in_force.h"
#include "quality/look_angles.h"
#include "quality/multipath.h"
#include "quality/position_series.h"
#include "quality/satellite_series.h"
#include "quality/sky_track.h"
#include "quality/slip_detection.h"

namespace zodadoz::quality {

namespace {

// Sets each epoch point's satellite count from the epoch's record count, and sets the session
// minimum, maximum and mean. It needs epoch_points already sized to epoch_count. With no epochs it
// returns early, so the three optionals stay empty instead of reading zero.
void CountSatellitesPerEpoch(const KTR_OBS& obs_store, SessionQuality* q) {
  if (obs_store.epoch_count == 0) return;
  int low = 0;
  int high = 0;
  double sum = 0.0;
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
    const int n = static_cast<int>(obs_store.epochs[i].record_count);
    q->epoch_points[i].satellites = n;
    // The first epoch seeds low; otherwise the starting 0 would always win the min.
    low = i == 0 ? n : std::min(low, n);
    high = std::max(high, n);
    sum += n;
  }
  q->satellites_min = low;
  q->satellites_max = high;
  // For example, counts 7, 8 and 9 give min 7, max 9 and mean 8.0.
  q->satellites_mean = sum / obs_store.epoch_count;
}

// Everything about one observed satellite.
void CheckSatellite(int prn, const std::vector<SatelliteObservation>& observations,
                    const std::vector<double>& times, const std::vector<SkyEpoch>& sky,
                    double mask_deg, SessionQuality* q, SquareSum* mp1, SquareSum* mp2) {
  // Slips are found first because ComputeMultipath takes them as input, and both use the session's
  // gap marks.
  const std::vector<bool>& after_gap = q->epochs.after_gap;
  const std::vector<SlipFlags> slips = FindSlips(observations, times, after_gap);
  const SatelliteMultipath multipath = ComputeMultipath(observations, slips, after_gap);
  std::vector<float> elevations(observations.size());
  for (std::size_t k = 0; k < observations.size(); ++k) {
    // The elevation comes from the sky track at the observation's own epoch; it is NaN when there
    // is no reference position or no ephemeris in force.
    elevations[k] = sky[observations[k].epoch][prn].elevation;
  }
  const SignalStrength snr = MeasureSignalStrength(observations, elevations);

  SatelliteQuality s;
  s.prn = prn;
  s.epochs = observations.size();
  s.visibility = CountVisibility(prn, observations, sky, mask_deg);
  s.mp1_rms = multipath.mp1_squares.Rms();
  s.mp2_rms = multipath.mp2_squares.Rms();
  s.l1_snr_mean = snr.l1.Value();
  s.l2_snr_mean = snr.l2.Value();
  // Scans every epoch of the sky track, not only the observed ones, and skips NaN, so it stays
  // empty when the satellite was never placed.
  for (const SkyEpoch& epoch : sky) {
    const float e = epoch[prn].elevation;
    if (!std::isnan(e) && (!s.max_elevation || e > *s.max_elevation)) s.max_elevation = e;
  }
  for (std::size_t k = 0; k < observations.size(); ++k) {
    s.slips_reported += slips[k].reported ? 1 : 0;
    s.slips_detected += slips[k].detected ? 1 : 0;
    // An observation with both a reported and a detected slip counts once here but once in each of
    // the two separate totals.
    q->slips += slips[k].reported || slips[k].detected ? 1 : 0;
    ObservationPoint p;
    p.epoch = observations[k].epoch;
    p.prn = static_cast<std::uint8_t>(prn);
    p.slip_reported = slips[k].reported;
    p.slip_detected = slips[k].detected;
    p.elevation = elevations[k];
    p.azimuth = sky[p.epoch][prn].azimuth;
    p.cn0_l1 = observations[k].cn0_l1;
    p.cn0_l2 = observations[k].cn0_l2;
    p.mp1 = multipath.mp1[k];
    p.mp2 = multipath.mp2[k];
    q->points.push_back(p);
  }
  q->slips_reported += s.slips_reported;
  q->slips_detected += s.slips_detected;
  q->observation_count += observations.size();
  // Visibility and signal-strength means add into the session totals, and mp1 and mp2 pool the
  // square sums across satellites for the session RMS taken after the loop.
  q->observations.Add(s.visibility);
  q->snr.Add(snr);
  mp1->Add(multipath.mp1_squares);
  mp2->Add(multipath.mp2_squares);
  q->satellites.push_back(s);
}

}  // namespace

// options.position, when set, becomes the reference for the look angles and the per-epoch
// solutions.
SessionQuality CheckSession(const KTR_OBS& obs_store, const KTR_EPH& eph_store,
                            const KTR_IONUTC& ionutc, const QualityOptions& options) {
  SessionQuality q;
  q.mask_deg = options.mask_deg;
  std::vector<double> times(obs_store.epoch_count);
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
    times[i] = EpochTime(obs_store.epochs[i]);
  }
  // The gap marks computed here are what the slip tests later use to break runs.
  q.epochs = ComputeEpochStatistics(times);
  q.epoch_points.resize(obs_store.epoch_count);
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) q.epoch_points[i].time = times[i];
  // Relies on epoch_points having just been resized to the epoch count.
  CountSatellitesPerEpoch(obs_store, &q);

  const EphemerisInForce ephemerides(eph_store);
  q.reference = options.position;
  if (!q.reference) {
    // If no first fix is found, the reference stays empty and the else branch below marks every
    // elevation unknown.
    const std::optional<PositionFix> first = FirstFix(obs_store, ephemerides, ionutc, q.mask_deg);
    if (first) q.reference = first->position;
  }

  std::vector<SkyEpoch> sky;
  if (q.reference) {
    sky = ComputeSkyTrack(obs_store, ephemerides, LocalFrame(*q.reference));
    const std::vector<std::optional<PositionFix>> fixes =
        SolveEpochs(obs_store, ephemerides, ionutc, *q.reference, q.mask_deg);
    for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
      q.epoch_points[i].pdop = fixes[i] ? static_cast<float>(fixes[i]->pdop) : std::nanf("");
    }
    // Receives the position from the options, which is empty when the reference came from the
    // first fix.
    const PositionSummary summary = SummarisePositions(fixes, options.position);
    q.position_fixes = summary.fixes;
    q.position_mean = summary.mean;
    q.position_rms_3d = summary.rms_3d;
    q.position_offset = summary.offset;
    q.pdop_mean = summary.pdop_mean;
    q.pdop_max = summary.pdop_max;
  } else {
    // Nowhere to look from: no elevation is known.
    SkyEpoch unknown;
    // All NaN, so elevations, maximum elevations and visibility treat every satellite as unplaced.
    for (SkyPosition& p : unknown) p = {std::nanf(""), std::nanf("")};
    sky.assign(obs_store.epoch_count, unknown);
    for (EpochPoint& e : q.epoch_points) e.pdop = std::nanf("");
  }

  const SatelliteSeries series = BuildSatelliteSeries(obs_store);
  SquareSum mp1;
  SquareSum mp2;
  // PRN 0 is skipped because the loop starts at 1.
  for (int prn = 1; prn < codec::kPrnTableSize; ++prn) {
    if (series.by_prn[prn].empty()) {
      // Never observed, yet perhaps above the mask by its ephemeris: all
      // it was expected to give is missing.
      q.observations.Add(CountVisibility(prn, series.by_prn[prn], sky, q.mask_deg));
      continue;
    }
    CheckSatellite(prn, series.by_prn[prn], times, sky, q.mask_deg, &q, &mp1, &mp2);
  }
  q.mp1_rms = mp1.Rms();
  q.mp2_rms = mp2.Rms();
  // Stays empty without slips, which avoids division by zero; for example, 2000 observations and 4
  // slips give 500.
  if (q.slips > 0) {
    q.observations_per_slip =
        static_cast<double>(q.observation_count) / static_cast<double>(q.slips);
  }
  // Points were appended satellite by satellite; a stable sort by epoch keeps ascending PRN within
  // each epoch.
  std::stable_sort(
      q.points.begin(), q.points.end(),
      [](const ObservationPoint& a, const ObservationPoint& b) { return a.epoch < b.epoch; });
  return q;
}

}  // namespace zodadoz::quality
