#include "stores/ephemeris_selection.h"

#include <cstdint>

#include "interface/diagnostics.h"
#include "timeutil/gps_time.h"

namespace zodadoz {

namespace {

// Weeks are unsigned fields; their difference is signed.
double WeekDifferenceSeconds(std::uint32_t later, std::uint32_t earlier) {
  return static_cast<double>(static_cast<std::int64_t>(later) -
                             static_cast<std::int64_t>(earlier)) *
         kSecondsPerWeek;
}

const KTR_EPH_PRN* FindEntry(const KTR_EPH* store, std::uint8_t prn, std::uint32_t* index) {
  for (std::uint32_t i = 0; i < store->prn_count; ++i) {
    if (store->prns[i].prn == static_cast<std::uint32_t>(prn)) {
      *index = i;
      return &store->prns[i];
    }
  }
  return nullptr;
}

// Index of the first ephemeris received after the observation (the receive
// time already includes the six seconds of the three subframes), or the
// record count when none was.
std::uint32_t FirstReceivedAfter(const KTR_EPH_PRN& entry, std::uint32_t week, double seconds) {
  for (std::uint32_t j = 0; j < entry.record_count; ++j) {
    const KTR_EPH_PRN_REC& rec = entry.records[j];
    const double delta =
        (rec.receive_time - seconds) + WeekDifferenceSeconds(rec.receive_week, week);
    if (delta > 0.0) return j;
  }
  return entry.record_count;
}

// The ephemeris is valid for half its curve fit interval either side of its
// reference time, both ends included.
bool Covers(const KTR_EPH_PRN_REC& rec, std::uint32_t week, double seconds) {
  const double half_fit =
      FitIntervalHours(rec.fit_flag, static_cast<std::int16_t>(rec.iodc)) * 1800;
  const double ref_seconds = rec.ref_seconds;
  const bool after_start =
      WeekDifferenceSeconds(week, rec.ref_week) + (seconds - (ref_seconds - half_fit)) >= 0.0;
  const bool before_end =
      (ref_seconds + half_fit + WeekDifferenceSeconds(rec.ref_week, week)) - seconds >= 0.0;
  return after_start && before_end;
}

void WarnNotCovered(std::uint8_t prn, const KTR_EPH_PRN_REC& rec, std::uint32_t week,
                    double seconds, std::uint32_t stop, std::uint32_t count) {
  const long ref_week = static_cast<long>(rec.ref_week);
  const long ref_seconds = static_cast<long>(rec.ref_seconds);
  const long obs_week = static_cast<long>(week);
  const int p = prn;
  if (stop == 0) {
    LogDiagnostic(kLogPrefix,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH: NAV is newer than "
                  "OBS (Tot:%ld %ld, OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, 1L, static_cast<long>(count));
  } else if (stop < count) {
    LogDiagnostic(kLogPrefix,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH (Tot:%ld %ld, "
                  "OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, static_cast<long>(stop),
                  static_cast<long>(count));
  } else {
    LogDiagnostic(kLogPrefix,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH: NAV is older than "
                  "OBS (Tot:%ld %ld, OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, static_cast<long>(count),
                  static_cast<long>(count));
  }
}

}  // namespace

int FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                      std::uint32_t* entry_index, std::uint32_t* record_index,
                      const KTR_EPH* eph_store) {
  *entry_index = 0;
  *record_index = 0;
  const KTR_EPH_PRN* entry = FindEntry(eph_store, prn, entry_index);
  if (entry == nullptr) {
    LogDiagnostic(kLogPrefix, "Warning: could not find PRN(%2d) in KTR_EPH\n",
                  static_cast<int>(prn));
    return -1;
  }
  if (entry->record_count == 0) {
    LogDiagnostic(kLogPrefix, "Warning: could not any NAV in PRN(%2d) in KTR_EPH\n",
                  static_cast<int>(prn));
    return -1;
  }
  // The ephemeris in force is the last one received at or before the
  // observation; when all came later, the earliest is the only candidate.
  const std::uint32_t stop = FirstReceivedAfter(*entry, week, seconds);
  const std::uint32_t candidate = stop == 0 ? 0 : stop - 1;
  const KTR_EPH_PRN_REC& rec = entry->records[candidate];
  if (!Covers(rec, week, seconds)) {
    WarnNotCovered(prn, rec, week, seconds, stop, entry->record_count);
    return -2;
  }
  *record_index = candidate;
  return 0;
}

int AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                    const KTR_EPH* eph_store) {
  const KTR_OBS_EPOCH& epoch = obs_store->epochs[epoch_index];
  KTR_OBS_EPOCH_REC& record = epoch.records[record_index];
  std::uint32_t entry = 0;
  std::uint32_t chosen = 0;
  if (FindBestEphemeris(record.prn, epoch.gps_week, epoch.gps_seconds, &entry, &chosen,
                        eph_store) != 0) {
    record.health = 0;
    record.anti_spoofing = 0;
    return 0;
  }
  const KTR_EPH_PRN_REC& eph = eph_store->prns[entry].records[chosen];
  record.health = (eph.sv_health & 0x20) != 0 ? 2 : 1;
  record.anti_spoofing = eph.anti_spoof_flag != 0 ? 1 : 2;
  return 0;
}

double FitIntervalHours(std::uint8_t fit_flag, std::int16_t iodc) {
  if (fit_flag == 0) return 4;
  if (iodc >= 240 && iodc <= 247) return 8;
  if ((iodc >= 248 && iodc <= 255) || iodc == 496) return 14;
  if (iodc >= 497 && iodc <= 503) return 26;
  if (iodc >= 504 && iodc <= 510) return 50;
  if (iodc == 511 || (iodc >= 752 && iodc <= 756)) return 74;
  if (iodc >= 757 && iodc <= 763) return 98;
  if ((iodc >= 764 && iodc <= 767) || (iodc >= 1008 && iodc <= 1010)) return 122;
  if (iodc >= 1011 && iodc <= 1020) return 146;
  return 6;
}

}  // namespace zodadoz
