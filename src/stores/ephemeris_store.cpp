#include "stores/ephemeris_store.h"

#include <cstddef>
#include <cstring>

#include "base/allocator.h"
#include "base/diagnostics.h"

namespace zodadoz {

namespace {

// The stored record keeps the receive week before the receive time and takes
// the arrival number where the decoded form has the PRN (the entry has it).
void FillRecord(const EphemerisRecord& eph, std::uint32_t serial, KTR_EPH_PRN_REC* rec) {
  std::memset(rec, 0, sizeof *rec);
  rec->serial = serial;
  rec->ref_week = eph.ref_week;
  rec->ref_seconds = eph.ref_seconds;
  rec->receive_week = eph.receive_week & 0xFFFF;
  rec->receive_time = eph.receive_time;
  rec->tow_count = eph.tow_count;
  rec->alert_flag = eph.alert_flag;
  rec->anti_spoof_flag = eph.anti_spoof_flag;
  rec->week_number = eph.week_number;
  rec->code_on_l2 = eph.code_on_l2;
  rec->ura_index = eph.ura_index;
  rec->sv_health = eph.sv_health;
  rec->iodc = eph.iodc;
  rec->iode_sf1 = eph.iode_sf1;
  rec->l2p_data_flag = eph.l2p_data_flag;
  rec->tgd = eph.tgd;
  rec->toc = eph.toc;
  rec->af2 = eph.af2;
  rec->af1 = eph.af1;
  rec->af0 = eph.af0;
  rec->iode_sf2 = eph.iode_sf2;
  rec->crs = eph.crs;
  rec->delta_n = eph.delta_n;
  rec->m0 = eph.m0;
  rec->cuc = eph.cuc;
  rec->e = eph.e;
  rec->cus = eph.cus;
  rec->sqrt_a = eph.sqrt_a;
  rec->toe = eph.toe;
  rec->fit_flag = eph.fit_flag;
  rec->aodo = eph.aodo;
  rec->cic = eph.cic;
  rec->omega0 = eph.omega0;
  rec->cis = eph.cis;
  rec->i0 = eph.i0;
  rec->crc = eph.crc;
  rec->omega = eph.omega;
  rec->omega_dot = eph.omega_dot;
  rec->iode_sf3 = eph.iode_sf3;
  rec->idot = eph.idot;
}

// Gives a new entry its first record. On failure the entry stays, empty.
KTR_EPH_PRN_REC* AddFirstRecord(KTR_EPH_PRN* entry, std::uint32_t prn, const LogSink& log) {
  void* block = LibMalloc(sizeof(KTR_EPH_PRN_REC));
  if (block == nullptr) {
    LogDiagnostic(log, "Error: malloc KTR_EPH_PRN_REC failed (PRN=%2ld): %s\n",
                  static_cast<long>(prn), ErrorText().c_str());
    return nullptr;
  }
  entry->records = static_cast<KTR_EPH_PRN_REC*>(block);
  entry->record_count = 1;
  return entry->records;
}

// Ephemerides of one satellite are few (a new one every two hours or so),
// so their list grows one record at a time.
KTR_EPH_PRN_REC* AppendRecord(KTR_EPH_PRN* entry, std::uint32_t prn, const LogSink& log) {
  const std::size_t count = entry->record_count;
  void* block = LibRealloc(entry->records, (count + 1) * sizeof(KTR_EPH_PRN_REC));
  if (block == nullptr) {
    LogDiagnostic(log, "Error: realloc KTR_EPH_PRN_REC failed (PRN=%2ld): %s\n",
                  static_cast<long>(prn), ErrorText().c_str());
    return nullptr;
  }
  entry->records = static_cast<KTR_EPH_PRN_REC*>(block);
  ++entry->record_count;
  return &entry->records[count];
}

KTR_EPH_PRN* AppendEntry(KTR_EPH* store, std::uint32_t prn, const LogSink& log) {
  const std::size_t count = store->prn_count;
  void* block;
  if (count == 0) {
    block = LibMalloc(sizeof(KTR_EPH_PRN));
    if (block == nullptr) {
      LogDiagnostic(log, "Error: malloc KTR_EPH_PRN failed (PRN=%2ld): %s\n",
                    static_cast<long>(prn), ErrorText().c_str());
      return nullptr;
    }
  } else {
    block = LibRealloc(store->prns, (count + 1) * sizeof(KTR_EPH_PRN));
    if (block == nullptr) {
      LogDiagnostic(log, "Error: realloc KTR_EPH_PRN failed (PRN=%2ld): %s\n",
                    static_cast<long>(prn), ErrorText().c_str());
      return nullptr;
    }
  }
  store->prns = static_cast<KTR_EPH_PRN*>(block);
  KTR_EPH_PRN* entry = &store->prns[count];
  entry->prn = prn;
  entry->record_count = 0;
  entry->records = nullptr;
  ++store->prn_count;
  return entry;
}

KTR_EPH_PRN* FindEntry(KTR_EPH* store, std::uint32_t prn) {
  for (std::uint32_t i = 0; i < store->prn_count; ++i) {
    if (store->prns[i].prn == prn) return &store->prns[i];
  }
  return nullptr;
}

}  // namespace

bool AddEphemeris(KTR_EPH* store, const EphemerisRecord& ephemeris, const LogSink& log) {
  const std::uint32_t prn = ephemeris.prn;
  KTR_EPH_PRN_REC* target = nullptr;
  if (KTR_EPH_PRN* entry = FindEntry(store, prn)) {
    target = AppendRecord(entry, prn, log);
  } else if (KTR_EPH_PRN* fresh = AppendEntry(store, prn, log)) {
    target = AddFirstRecord(fresh, prn, log);
  }
  if (target == nullptr) return false;
  FillRecord(ephemeris, store->record_total, target);
  ++store->record_total;
  return true;
}

void SortEphemerisPrns(KTR_EPH* store) {
  // A stable insertion sort: the same order as a bubble sort that swaps only
  // strictly greater neighbours. Each entry carries its records along.
  for (std::uint32_t i = 1; i < store->prn_count; ++i) {
    const KTR_EPH_PRN moving = store->prns[i];
    std::uint32_t j = i;
    for (; j > 0 && store->prns[j - 1].prn > moving.prn; --j) store->prns[j] = store->prns[j - 1];
    store->prns[j] = moving;
  }
}

}  // namespace zodadoz
