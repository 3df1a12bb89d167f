#include "stores/observation_store.h"

#include <cstddef>
#include <cstring>

#include "base/allocator.h"
#include "codec/gps_signal.h"

namespace zodadoz {

namespace {

// GPS satellites carry PRNs 1 to 32; the summary's per-satellite tables hold
// no more, so other channels are not stored.
using codec::kMaxGpsPrn;

// Lock times above 2^21 - 1 seconds are beyond anything the receiver reports.
constexpr double kLockTimeLimit = 2097151.0;

// What one channel entry contributes to its satellite's record.
struct EntryUse {
  bool usable;
  bool is_l2;
  bool has_code;
  bool has_phase;
  bool phase_resolved;
  std::uint8_t code_kind;
};

std::uint8_t L1CodeKind(std::uint8_t code_type) { return code_type == 1 || code_type == 2 ? 2 : 1; }

std::uint8_t L2CodeKind(std::uint8_t code_type) {
  if (code_type == 0) return 3;
  return code_type == 1 ? 4 : 5;
}

// A phase is kept only beside a usable code of the same frequency: a
// phase-locked channel whose code is not usable is dropped whole.
EntryUse ClassifyEntry(const ObservationSet& set, std::uint32_t i) {
  EntryUse use{};
  const ChannelStatus& status = set.status[i];
  if (status.satellite_system != 0) return use;
  if (set.prn[i] == 0 || set.prn[i] > kMaxGpsPrn) return use;
  if (status.frequency == 0) {
    use.has_code = status.code_locked == 1;
    use.code_kind = L1CodeKind(status.code_type);
  } else if (status.frequency == 1) {
    use.is_l2 = true;
    // The receiver's L2 code is of no use with a standard deviation of 5 m
    // or more.
    use.has_code = status.code_locked == 1 && set.psr_std[i] < 5.0f;
    use.code_kind = L2CodeKind(status.code_type);
  } else {
    return use;
  }
  if (status.phase_lock == 1) {
    if (!use.has_code) return use;
    use.has_phase = true;
    use.phase_resolved = status.parity_known == 1;
  }
  use.usable = use.has_code || use.has_phase;
  return use;
}

void StoreL1(const ObservationSet& set, std::uint32_t i, const EntryUse& use,
             KTR_OBS_EPOCH_REC* record) {
  if (use.has_code) {
    record->has_l1_code = 1;
    record->has_l1_doppler = 1;
    record->l1_code_kind = use.code_kind;
    record->l1_pseudorange = set.pseudorange[i];
    record->l1_doppler = set.doppler[i];
  }
  if (use.has_phase) {
    record->has_l1_phase = 1;
    record->l1_phase = -1.0 * set.adr[i];
    record->has_l1_cn0 = 1;
    record->l1_cn0 = set.cn0[i];
    if (use.phase_resolved) {
      record->l1_phase_ok = 1;
    } else {
      record->l1_slip = 1;
    }
  }
  record->l1_lock_time = set.lock_time[i];
}

void StoreL2(const ObservationSet& set, std::uint32_t i, const EntryUse& use,
             KTR_OBS_EPOCH_REC* record) {
  if (use.has_code) {
    record->has_l2_code = 1;
    record->has_l2_doppler = 1;
    record->l2_code_kind = use.code_kind;
    record->l2_pseudorange = set.pseudorange[i];
    record->l2_doppler = set.doppler[i];
  }
  if (use.has_phase) {
    record->has_l2_phase = 1;
    record->l2_phase = -1.0 * set.adr[i];
    record->has_l2_cn0 = 1;
    record->l2_cn0 = set.cn0[i];
    if (use.phase_resolved) {
      record->l2_phase_ok = 1;
    } else {
      record->l2_slip = 1;
    }
  }
  record->l2_lock_time = set.lock_time[i];
}

bool IsPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// The epoch array grows geometrically to keep a day of 1 Hz data linear: its
// capacity is always the smallest power of two not below epoch_count, so it
// follows from the count alone and the host's structure needs no extra
// field. The array still comes from malloc/realloc and is freed with free().
// On failure the array and its count are left as they were.
bool GrowEpochs(KTR_OBS* store, std::uint32_t week, double seconds, const LogSink& log) {
  const std::uint32_t count = store->epoch_count;
  if (count == 0) {
    void* block = LibMalloc(sizeof(KTR_OBS_EPOCH));
    if (block == nullptr) {
      LogDiagnostic(log,
                    "Error: malloc KTR_OBS_EPOCH failed (Num=%ld, GPS WN=%d, GPS SEC=%.3f): %s\n",
                    static_cast<long>(count), static_cast<int>(week), seconds, ErrorText().c_str());
      return false;
    }
    store->epochs = static_cast<KTR_OBS_EPOCH*>(block);
    return true;
  }
  if (!IsPowerOfTwo(count)) return true;  // room left in the current block
  const std::size_t capacity = static_cast<std::size_t>(count) * 2;
  void* block = LibRealloc(store->epochs, capacity * sizeof(KTR_OBS_EPOCH));
  if (block == nullptr) {
    LogDiagnostic(log,
                  "Error: realloc KTR_OBS_EPOCH failed (Num=%ld, GPS WN=%d, GPS SEC=%.3f): %s\n",
                  static_cast<long>(count), static_cast<int>(week), seconds, ErrorText().c_str());
    return false;
  }
  store->epochs = static_cast<KTR_OBS_EPOCH*>(block);
  return true;
}

int CountSetBits(std::uint64_t bits) {
  int count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

// Clears one record for each PRN in `prns` (bit p for PRN p), already in
// ascending PRN order, and notes where each PRN's record lies. Returns the
// number of records.
std::uint32_t LayOutRecords(std::uint64_t prns, KTR_OBS_EPOCH_REC* records,
                            int (&record_of_prn)[kMaxGpsPrn + 1]) {
  std::uint32_t count = 0;
  for (std::uint8_t prn = 1; prn <= kMaxGpsPrn; ++prn) {
    if ((prns >> prn & 1) == 0) continue;
    record_of_prn[prn] = static_cast<int>(count);
    std::memset(&records[count], 0, sizeof records[count]);
    records[count].prn = prn;
    ++count;
  }
  return count;
}

// Loss of lock against the satellite's record in the epoch before: a lock
// time that has not grown, or a phase that has just become resolved, means
// the carrier was lost in between. A satellite new to the tracking set has
// lost lock by definition.
void MarkSlips(const KTR_OBS_EPOCH& previous, KTR_OBS_EPOCH* epoch) {
  // First record of each PRN in the previous epoch.
  int previous_index[kMaxGpsPrn + 1];
  for (int& index : previous_index) index = -1;
  for (std::uint32_t j = previous.record_count; j-- > 0;) {
    const std::uint8_t prn = previous.records[j].prn;
    if (prn <= kMaxGpsPrn) previous_index[prn] = static_cast<int>(j);
  }
  for (std::uint32_t r = 0; r < epoch->record_count; ++r) {
    KTR_OBS_EPOCH_REC& rec = epoch->records[r];
    const int found = previous_index[rec.prn];
    if (found < 0) {
      if (rec.l1_phase_ok == 1) rec.l1_slip = 1;
      if (rec.l2_phase_ok == 1) rec.l2_slip = 1;
      continue;
    }
    const KTR_OBS_EPOCH_REC& prev = previous.records[found];
    const double l1_now = rec.l1_lock_time;
    const double l1_before = prev.l1_lock_time;
    if (l1_now - l1_before <= 0.0 && l1_now + l1_before < kLockTimeLimit) rec.l1_slip = 1;
    const double l2_now = rec.l2_lock_time;
    const double l2_before = prev.l2_lock_time;
    if (l2_now - l2_before <= 0.0 && l2_now + l2_before < kLockTimeLimit) rec.l2_slip = 1;
    if (prev.l1_phase_ok == 0 && rec.l1_phase_ok == 1) rec.l1_slip = 1;
    if (prev.l2_phase_ok == 0 && rec.l2_phase_ok == 1) rec.l2_slip = 1;
  }
}

}  // namespace

bool AddObservationSet(KTR_OBS* store, const ObservationSet& set, std::uint32_t gps_week,
                       std::uint32_t gps_milliseconds, const LogSink& log) {
  const std::uint32_t week = gps_week & 0xFFFF;
  const double seconds = gps_milliseconds * 0.001;
  if (!GrowEpochs(store, week, seconds, log)) return false;

  KTR_OBS_EPOCH* epoch = &store->epochs[store->epoch_count];
  epoch->records = nullptr;
  epoch->record_count = 0;
  epoch->gps_week = week;
  epoch->gps_seconds = seconds;
  epoch->clock_offset = 0.0;
  epoch->reserved = 0.0;
  ++store->epoch_count;

  // The decoder keeps at most kObservationSlots channels, whatever the
  // message claimed.
  const std::uint32_t entry_count = set.obs_count < static_cast<std::uint32_t>(kObservationSlots)
                                        ? set.obs_count
                                        : kObservationSlots;
  EntryUse uses[kObservationSlots];
  std::uint64_t prns_seen = 0;
  std::uint32_t first_usable = entry_count;
  for (std::uint32_t i = 0; i < entry_count; ++i) {
    uses[i] = ClassifyEntry(set, i);
    if (!uses[i].usable) continue;
    prns_seen |= std::uint64_t{1} << set.prn[i];
    if (first_usable == entry_count) first_usable = i;
  }

  int record_of_prn[kMaxGpsPrn + 1];
  if (prns_seen != 0) {
    // One satellite never holds more than one record, so the epoch's records
    // are allocated once, for exactly its satellites: an epoch never needs
    // to grow.
    const std::size_t record_total = static_cast<std::size_t>(CountSetBits(prns_seen));
    void* block = LibMalloc(record_total * sizeof(KTR_OBS_EPOCH_REC));
    if (block == nullptr) {
      LogDiagnostic(log,
                    "Error: malloc KTR_OBS_EPOCH_REC failed (Num=%ld, GPS WN=%d, GPS SEC=%.3f, "
                    "PRN=%2d): %s\n",
                    static_cast<long>(store->epoch_count), static_cast<int>(week), seconds,
                    static_cast<int>(set.prn[first_usable]), ErrorText().c_str());
      return false;
    }
    epoch->records = static_cast<KTR_OBS_EPOCH_REC*>(block);
    epoch->record_count = LayOutRecords(prns_seen, epoch->records, record_of_prn);
  }

  for (std::uint32_t i = first_usable; i < entry_count; ++i) {
    if (!uses[i].usable) continue;
    KTR_OBS_EPOCH_REC* record = &epoch->records[record_of_prn[set.prn[i]]];
    if (uses[i].is_l2) {
      StoreL2(set, i, uses[i], record);
    } else {
      StoreL1(set, i, uses[i], record);
    }
  }

  // The first epoch of the store has nothing to compare with.
  if (store->epoch_count > 1) MarkSlips(store->epochs[store->epoch_count - 2], epoch);
  SortEpochRecords(store, store->epoch_count - 1);
  return true;
}

void SortEpochRecords(KTR_OBS* store, std::uint32_t epoch_index) {
  KTR_OBS_EPOCH& epoch = store->epochs[epoch_index];
  // A stable insertion sort: the same order as a bubble sort that swaps only
  // strictly greater neighbours, and quick on the few records of an epoch.
  for (std::uint32_t i = 1; i < epoch.record_count; ++i) {
    if (epoch.records[i - 1].prn <= epoch.records[i].prn) continue;  // already in place
    const KTR_OBS_EPOCH_REC moving = epoch.records[i];
    std::uint32_t j = i;
    for (; j > 0 && epoch.records[j - 1].prn > moving.prn; --j) {
      epoch.records[j] = epoch.records[j - 1];
    }
    epoch.records[j] = moving;
  }
}

}  // namespace zodadoz
