#include "stores/observation_summary.h"

#include <cstdint>

#include "base/diagnostics.h"
#include "codec/gps_signal.h"
#include "format/rounding.h"
#include "stores/ephemeris_selection.h"
#include "time/gps_time.h"

namespace zodadoz {

namespace {

using codec::kMaxGpsPrn;

// Weeks are unsigned fields; their difference is signed, so a step over a
// week boundary is one interval.
double EpochDifference(const KTR_OBS_EPOCH& now, const KTR_OBS_EPOCH& before) {
  const std::int64_t weeks =
      static_cast<std::int64_t>(now.gps_week) - static_cast<std::int64_t>(before.gps_week);
  return (now.gps_seconds - before.gps_seconds) + static_cast<double>(weeks) * kSecondsPerWeek;
}

// Running mean of the epoch steps, kept as the first step F plus the mean
// deviation from it. Repeated epoch times add nothing to the deviations but
// still count in the divisor, each weighing as a step of F.
struct IntervalMean {
  double first_difference;  // F, the first non-zero step
  double deviation_sum;
};

void UpdateInterval(KTR_OBS_INFO* info, IntervalMean* mean, double difference,
                    std::uint32_t epochs_before) {
  if (difference == 0.0) return;
  if (info->has_interval == 0) {
    info->has_interval = 1;
    mean->first_difference = difference;
    mean->deviation_sum = 0.0;
    info->max_interval = difference;
    info->min_interval = difference;
    return;
  }
  const double first = mean->first_difference;
  mean->deviation_sum += difference - first;
  info->interval = RoundToPowerOfTen(mean->deviation_sum / epochs_before + first, -2);
  if (info->interval > info->max_interval) info->max_interval = info->interval;
  if (info->interval < info->min_interval) info->min_interval = info->interval;
}

struct EpochCounts {
  std::int32_t l1;
  std::int32_t l2;
};

// The per-satellite tables hold PRNs 0 to 32 only; the store keeps no other
// PRN, and a record beyond the tables is left out of them.
void Count(std::int32_t* table, std::uint8_t prn) {
  if (prn <= kMaxGpsPrn) ++table[prn];
}

void SummariseL1(KTR_OBS_INFO* info, const KTR_OBS_EPOCH_REC& rec, EpochCounts* counts,
                 const LogSink& log) {
  const std::uint8_t p = rec.prn;
  if (rec.has_l1_code) {
    info->has_l1_code = 1;
    ++counts->l1;
    Count(info->l1_code_count, p);
    if (rec.l1_code_kind == 1) {
      info->seen_l1_ca = 1;
      info->l1_code_kind = 1;
    } else if (rec.l1_code_kind == 2) {
      info->seen_l1_p = 1;
      info->l1_code_kind = 2;
    } else {
      LogDiagnostic(log, "Warning: PRN=%2d: L1: Unknown code type (%d)\n", static_cast<int>(p),
                    static_cast<int>(rec.l1_code_kind));
    }
  }
  if (rec.has_l1_phase) {
    if (rec.l1_slip) Count(info->l1_slip_count, p);
    info->has_l1_phase = 1;
    info->has_l1_doppler = 1;
    info->has_l1_cn0 = 1;
    if (rec.l1_phase_ok) Count(info->l1_phase_count, p);
  }
  // The store keeps an L1 Doppler with every L1 code, and the observation
  // file writes D1 wherever it is kept: count it the same way, so the header's
  // "PRN / # OF OBS" agrees with the body.
  if (rec.has_l1_doppler) Count(info->l1_doppler_count, p);
}

void SummariseL2(KTR_OBS_INFO* info, const KTR_OBS_EPOCH_REC& rec, EpochCounts* counts,
                 const LogSink& log) {
  const std::uint8_t p = rec.prn;
  if (rec.has_l2_code) {
    info->has_l2_code = 1;
    ++counts->l2;
    Count(info->l2_code_count, p);
    switch (rec.l2_code_kind) {
      case 3:
        info->seen_l2_kind3 = 1;
        info->l2_code_kind = 3;
        break;
      case 4:
        info->seen_l2_kind4 = 1;
        info->l2_code_kind = 4;
        break;
      case 5:
        info->seen_l2_kind5 = 1;
        info->l2_code_kind = 5;
        break;
      default:
        LogDiagnostic(log, "Warning: PRN=%2d: L2: Unknown code type (%d)\n", static_cast<int>(p),
                      static_cast<int>(rec.l2_code_kind));
    }
  }
  if (rec.has_l2_phase) {
    if (rec.l2_slip) Count(info->l2_slip_count, p);
    info->has_l2_phase = 1;
    info->has_l2_cn0 = 1;
    if (rec.l2_phase_ok) Count(info->l2_phase_count, p);
  }
}

// An epoch's satellite number counts records with a code, on the frequency
// that has more of them.
void UpdateSatelliteRange(KTR_OBS_INFO* info, std::uint32_t epoch_index,
                          const EpochCounts& counts) {
  const std::int32_t sats = counts.l1 > counts.l2 ? counts.l1 : counts.l2;
  if (epoch_index == 0) {
    info->max_sats = sats;
    info->min_sats = sats;
    return;
  }
  if (sats > info->max_sats) info->max_sats = sats;
  if (sats < info->min_sats) info->min_sats = sats;
}

}  // namespace

bool SummariseObservations(KTR_OBS* obs_store, const KTR_EPH* eph_store, KTR_OBS_INFO* info,
                           const LogSink& log) {
  if (obs_store->epoch_count == 0) {
    info->epoch_total = 0;
    info->time_span = 0.0;
    LogDiagnostic(log, "Error: Could not find any RANGECMP data\n");
    return false;
  }

  const KTR_OBS_EPOCH& first = obs_store->epochs[0];
  const KTR_OBS_EPOCH& last = obs_store->epochs[obs_store->epoch_count - 1];
  info->has_obs = 1;
  info->first_week = static_cast<std::int16_t>(first.gps_week & 0xFFFF);
  info->first_seconds = first.gps_seconds;
  info->last_week = static_cast<std::int16_t>(last.gps_week & 0xFFFF);
  info->last_seconds = last.gps_seconds;
  info->time_span = (info->last_week - info->first_week) * kSecondsPerWeek +
                    (info->last_seconds - info->first_seconds);

  EphemerisLookup lookup;
  BuildEphemerisLookup(eph_store, &lookup);
  EphemerisCursor cursor;
  IntervalMean mean{0.0, 0.0};
  for (std::uint32_t i = 0; i < obs_store->epoch_count; ++i) {
    ++info->epoch_total;
    KTR_OBS_EPOCH& epoch = obs_store->epochs[i];
    if (i > 0) UpdateInterval(info, &mean, EpochDifference(epoch, obs_store->epochs[i - 1]), i);

    EpochCounts counts{};
    for (std::uint32_t r = 0; r < epoch.record_count; ++r) {
      const KTR_OBS_EPOCH_REC& rec = epoch.records[r];
      SummariseL1(info, rec, &counts, log);
      SummariseL2(info, rec, &counts, log);
      AssignEphemeris(obs_store, i, r, eph_store, lookup, &cursor, log);
      if (rec.prn <= kMaxGpsPrn) info->health_seen[rec.prn] |= rec.health;
    }
    UpdateSatelliteRange(info, i, counts);
  }

  for (int p = 0; p <= kMaxGpsPrn; ++p) {
    if (info->l1_code_count[p] > 0) ++info->satellite_count;
  }
  return true;
}

}  // namespace zodadoz
