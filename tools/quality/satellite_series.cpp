/*
 * Regroups the store by PRN, converting phases from cycles to metres and marking each absent value
 * as NaN. Because epochs are walked in order, each PRN's list is in epoch order.
 */
#include "quality/satellite_series.h"

#include <cmath>
#include <limits>

#include "time/gps_time.h"

namespace zodadoz::quality {

namespace {
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr float kMissingFloat = std::numeric_limits<float>::quiet_NaN();
}  // namespace

double EpochTime(const KTR_OBS_EPOCH& epoch) {
  // Week and seconds are combined into one continuous count, so epochs on either side of a week
  // boundary compare correctly.
  return static_cast<double>(epoch.gps_week) * kSecondsPerWeek + epoch.gps_seconds;
}

SatelliteSeries BuildSatelliteSeries(const KTR_OBS& obs_store) {
  SatelliteSeries series;
  for (std::uint32_t i = 0; i < obs_store.epoch_count; ++i) {
    const KTR_OBS_EPOCH& epoch = obs_store.epochs[i];
    for (std::uint32_t j = 0; j < epoch.record_count; ++j) {
      const KTR_OBS_EPOCH_REC& r = epoch.records[j];
      // PRN 0 and any PRN above kMaxGpsPrn are dropped; the rest index by_prn directly.
      if (r.prn == 0 || r.prn > codec::kMaxGpsPrn) continue;
      SatelliteObservation o;
      // epoch keeps the store index, so entries of one PRN can be matched to the store's epochs.
      o.epoch = i;
      o.p1 = r.has_l1_code ? r.l1_pseudorange : kMissing;
      o.p2 = r.has_l2_code ? r.l2_pseudorange : kMissing;
      o.l1 = r.has_l1_phase ? r.l1_phase / codec::kL1CyclesPerMetre : kMissing;
      o.l2 = r.has_l2_phase ? r.l2_phase / codec::kL2CyclesPerMetre : kMissing;
      o.cn0_l1 = r.has_l1_cn0 ? r.l1_cn0 : kMissingFloat;
      o.cn0_l2 = r.has_l2_cn0 ? r.l2_cn0 : kMissingFloat;
      o.l1_slip = r.l1_slip != 0;
      o.l2_slip = r.l2_slip != 0;
      series.by_prn[r.prn].push_back(o);
    }
  }
  return series;
}

}  // namespace zodadoz::quality
