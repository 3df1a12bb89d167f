#include "stores/ephemeris_selection.h"

#include <cstdint>

#include "base/diagnostics.h"
#include "time/gps_time.h"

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

// Whether the ephemeris reached the receiver after the observation (its
// receive time already includes the six seconds of the three subframes).
bool ReceivedAfter(const KTR_EPH_PRN_REC& rec, std::uint32_t week, double seconds) {
  return (rec.receive_time - seconds) + WeekDifferenceSeconds(rec.receive_week, week) > 0.0;
}

// Index of the first ephemeris received after the observation, or the record
// count when none was.
std::uint32_t FirstReceivedAfter(const KTR_EPH_PRN& entry, std::uint32_t week, double seconds) {
  for (std::uint32_t j = 0; j < entry.record_count; ++j) {
    if (ReceivedAfter(entry.records[j], week, seconds)) return j;
  }
  return entry.record_count;
}

// The same index by bisection, for a list in time order: there "received
// after the observation" is false up to some record and true from it on.
std::uint32_t BisectFirstReceivedAfter(const KTR_EPH_PRN& entry, std::uint32_t week,
                                       double seconds) {
  std::uint32_t low = 0;
  std::uint32_t high = entry.record_count;
  while (low < high) {
    const std::uint32_t middle = low + (high - low) / 2;
    if (ReceivedAfter(entry.records[middle], week, seconds)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The same index again, looked for first where the last search stopped
// (`*stop`, updated) and one further on: in a list in time order only one
// index has "received after" false before it and true from it on.
std::uint32_t FollowFirstReceivedAfter(const KTR_EPH_PRN& entry, std::uint32_t week, double seconds,
                                       std::uint32_t* stop) {
  const std::uint32_t count = entry.record_count;
  std::uint32_t at = *stop < count ? *stop : count;
  if (at == 0 || !ReceivedAfter(entry.records[at - 1], week, seconds)) {
    if (at < count && !ReceivedAfter(entry.records[at], week, seconds)) ++at;
    if (at == count || ReceivedAfter(entry.records[at], week, seconds)) {
      *stop = at;
      return at;
    }
  }
  *stop = BisectFirstReceivedAfter(entry, week, seconds);
  return *stop;
}

// Beyond this many seconds the rounding of the receive-time test could no
// longer be bounded; such times are left to the scan.
constexpr double kBisectableSeconds = 1e7;

bool Bisectable(double seconds) {
  return seconds >= -kBisectableSeconds && seconds <= kBisectableSeconds;
}

// Whether, for every observation time, `b` counts as received after the
// observation whenever `a` does. Within a week that is plain order of the
// receive times. Across weeks the test adds the weeks apart to the
// difference of the seconds, so the seconds must stay far enough from a
// whole week's worth of change for rounding never to matter.
bool ReceivedInOrder(const KTR_EPH_PRN_REC& a, const KTR_EPH_PRN_REC& b) {
  if (b.receive_week == a.receive_week) return a.receive_time <= b.receive_time;
  if (b.receive_week < a.receive_week) return false;
  if (!Bisectable(a.receive_time) || !Bisectable(b.receive_time)) return false;
  const double weeks_apart = static_cast<double>(b.receive_week - a.receive_week) * kSecondsPerWeek;
  return a.receive_time - b.receive_time <= weeks_apart - 1e-6;
}

bool InTimeOrder(const KTR_EPH_PRN& entry) {
  for (std::uint32_t j = 1; j < entry.record_count; ++j) {
    if (!ReceivedInOrder(entry.records[j - 1], entry.records[j])) return false;
  }
  return true;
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
                    double seconds, std::uint32_t stop, std::uint32_t count, const LogSink& log) {
  const long ref_week = static_cast<long>(rec.ref_week);
  const long ref_seconds = static_cast<long>(rec.ref_seconds);
  const long obs_week = static_cast<long>(week);
  const int p = prn;
  if (stop == 0) {
    LogDiagnostic(log,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH: NAV is newer than "
                  "OBS (Tot:%ld %ld, OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, 1L, static_cast<long>(count));
  } else if (stop < count) {
    LogDiagnostic(log,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH (Tot:%ld %ld, "
                  "OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, static_cast<long>(stop),
                  static_cast<long>(count));
  } else {
    LogDiagnostic(log,
                  "Warning: could not find the best NAV (PRN=%2d) in KTR_EPH: NAV is older than "
                  "OBS (Tot:%ld %ld, OBS:%ld %.0f, %ld/%ld)\n",
                  p, ref_week, ref_seconds, obs_week, seconds, static_cast<long>(count),
                  static_cast<long>(count));
  }
}

EphemerisSearch WarnNoEntry(std::uint8_t prn, const LogSink& log) {
  LogDiagnostic(log, "Warning: could not find PRN(%2d) in KTR_EPH\n", static_cast<int>(prn));
  return EphemerisSearch::kNoEphemeris;
}

// The ephemeris in force is the last one received at or before the
// observation; when all came later, the earliest is the only candidate.
// A list is bisected when `bisect` holds, and then followed from `*stop`
// when `stop` is not null.
EphemerisSearch ChooseFromEntry(std::uint8_t prn, std::uint32_t week, double seconds,
                                const KTR_EPH_PRN& entry, bool bisect, std::uint32_t* stop_hint,
                                std::uint32_t* record_index, const LogSink& log) {
  if (entry.record_count == 0) {
    // Worded as it always was: hosts match this text (see diagnostics.h).
    LogDiagnostic(log, "Warning: could not any NAV in PRN(%2d) in KTR_EPH\n",
                  static_cast<int>(prn));
    return EphemerisSearch::kNoEphemeris;
  }
  const std::uint32_t stop = !bisect ? FirstReceivedAfter(entry, week, seconds)
                             : stop_hint != nullptr
                                 ? FollowFirstReceivedAfter(entry, week, seconds, stop_hint)
                                 : BisectFirstReceivedAfter(entry, week, seconds);
  const std::uint32_t candidate = stop == 0 ? 0 : stop - 1;
  const KTR_EPH_PRN_REC& rec = entry.records[candidate];
  if (!Covers(rec, week, seconds)) {
    WarnNotCovered(prn, rec, week, seconds, stop, entry.record_count, log);
    return EphemerisSearch::kNotCovered;
  }
  *record_index = candidate;
  return EphemerisSearch::kFound;
}

void SetHealth(const KTR_EPH_PRN_REC* eph, KTR_OBS_EPOCH_REC* record) {
  if (eph == nullptr) {
    record->health = 0;
    record->anti_spoofing = 0;
    return;
  }
  record->health = (eph->sv_health & 0x20) != 0 ? 2 : 1;
  record->anti_spoofing = eph->anti_spoof_flag != 0 ? 1 : 2;
}

}  // namespace

EphemerisSearch FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                                  std::uint32_t* entry_index, std::uint32_t* record_index,
                                  const KTR_EPH* eph_store, const LogSink& log) {
  *entry_index = 0;
  *record_index = 0;
  const KTR_EPH_PRN* entry = FindEntry(eph_store, prn, entry_index);
  if (entry == nullptr) return WarnNoEntry(prn, log);
  return ChooseFromEntry(prn, week, seconds, *entry, false, nullptr, record_index, log);
}

EphemerisSearch FindBestEphemeris(std::uint8_t prn, std::uint32_t week, double seconds,
                                  std::uint32_t* entry_index, std::uint32_t* record_index,
                                  const KTR_EPH* eph_store, const EphemerisLookup& lookup,
                                  const LogSink& log, EphemerisCursor* cursor) {
  *entry_index = 0;
  *record_index = 0;
  const std::uint32_t found = lookup.entry_of_prn[prn];
  if (found == EphemerisLookup::kNoEntry) return WarnNoEntry(prn, log);
  *entry_index = found;
  const bool bisect = lookup.time_ordered[prn] && Bisectable(seconds);
  std::uint32_t* stop_hint = cursor != nullptr ? &cursor->stop_of_prn[prn] : nullptr;
  return ChooseFromEntry(prn, week, seconds, eph_store->prns[found], bisect, stop_hint,
                         record_index, log);
}

void BuildEphemerisLookup(const KTR_EPH* eph_store, EphemerisLookup* lookup) {
  for (std::uint32_t& entry : lookup->entry_of_prn) entry = EphemerisLookup::kNoEntry;
  for (bool& ordered : lookup->time_ordered) ordered = false;
  // Backwards, so that the first entry of a PRN wins as in the scan.
  for (std::uint32_t i = eph_store->prn_count; i-- > 0;) {
    const std::uint32_t prn = eph_store->prns[i].prn;
    if (prn < 256) lookup->entry_of_prn[prn] = i;
  }
  for (int prn = 0; prn < 256; ++prn) {
    const std::uint32_t entry = lookup->entry_of_prn[prn];
    if (entry != EphemerisLookup::kNoEntry) {
      lookup->time_ordered[prn] = InTimeOrder(eph_store->prns[entry]);
    }
  }
}

void AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                     const KTR_EPH* eph_store, const LogSink& log) {
  const KTR_OBS_EPOCH& epoch = obs_store->epochs[epoch_index];
  KTR_OBS_EPOCH_REC* record = &epoch.records[record_index];
  std::uint32_t entry = 0;
  std::uint32_t chosen = 0;
  const bool found = FindBestEphemeris(record->prn, epoch.gps_week, epoch.gps_seconds, &entry,
                                       &chosen, eph_store, log) == EphemerisSearch::kFound;
  SetHealth(found ? &eph_store->prns[entry].records[chosen] : nullptr, record);
}

void AssignEphemeris(KTR_OBS* obs_store, std::uint32_t epoch_index, std::uint32_t record_index,
                     const KTR_EPH* eph_store, const EphemerisLookup& lookup,
                     EphemerisCursor* cursor, const LogSink& log) {
  const KTR_OBS_EPOCH& epoch = obs_store->epochs[epoch_index];
  KTR_OBS_EPOCH_REC* record = &epoch.records[record_index];
  std::uint32_t entry = 0;
  std::uint32_t chosen = 0;
  const bool found =
      FindBestEphemeris(record->prn, epoch.gps_week, epoch.gps_seconds, &entry, &chosen, eph_store,
                        lookup, log, cursor) == EphemerisSearch::kFound;
  SetHealth(found ? &eph_store->prns[entry].records[chosen] : nullptr, record);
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
