// Small builders for the store tests: decoded observation sets, decoded
// ephemerides, and stores that free themselves as the host would.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "decoding/messages.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::testing {

// The stores' fields sit at 4-byte boundaries (the host's packing), so a
// double or a pointer among them may not be 8-byte aligned: compare a copy,
// never a reference to the field.
template <typename T>
T Value(T value) {
  return value;
}

// One RANGECMP channel. The defaults are a GPS L1 C/A channel with code and
// resolved phase.
struct Channel {
  std::uint8_t prn = 1;
  std::uint8_t frequency = 0;
  std::uint8_t code_type = 0;
  std::uint8_t code_locked = 1;
  std::uint8_t phase_lock = 1;
  std::uint8_t parity_known = 1;
  float psr_std = 1.0f;
  float lock_time = 100.0f;
  double pseudorange = 20000000.0;
  double adr = -100000.0;
  float doppler = 1000.0f;
  float cn0 = 45.0f;
  std::uint8_t satellite_system = 0;
};

inline Channel L1(std::uint8_t prn, float lock_time = 100.0f) {
  Channel c;
  c.prn = prn;
  c.lock_time = lock_time;
  return c;
}

inline Channel L2(std::uint8_t prn, float lock_time = 100.0f) {
  Channel c = L1(prn, lock_time);
  c.frequency = 1;
  c.code_type = 1;
  return c;
}

inline ObservationSet MakeSet(std::initializer_list<Channel> channels) {
  ObservationSet set;
  std::memset(&set, 0, sizeof set);
  for (const Channel& c : channels) {
    const std::uint32_t i = set.obs_count++;
    ChannelStatus& s = set.status[i];
    s.satellite_system = c.satellite_system;
    s.frequency = c.frequency;
    s.code_type = c.code_type;
    s.code_locked = c.code_locked;
    s.phase_lock = c.phase_lock;
    s.parity_known = c.parity_known;
    set.prn[i] = c.prn;
    set.psr_std[i] = c.psr_std;
    set.lock_time[i] = c.lock_time;
    set.pseudorange[i] = c.pseudorange;
    set.adr[i] = c.adr;
    set.doppler[i] = c.doppler;
    set.cn0[i] = c.cn0;
  }
  return set;
}

// Frees the arrays as DestroySVDataKTR does.
inline void FreeObsStore(KTR_OBS* store) {
  for (std::uint32_t i = 0; i < store->epoch_count; ++i) std::free(store->epochs[i].records);
  std::free(store->epochs);
  store->epochs = nullptr;
  store->epoch_count = 0;
}

inline void FreeEphStore(KTR_EPH* store) {
  for (std::uint32_t i = 0; i < store->prn_count; ++i) std::free(store->prns[i].records);
  std::free(store->prns);
  store->prns = nullptr;
  store->prn_count = 0;
  store->record_total = 0;
}

struct ObsStore {
  KTR_OBS store{0, nullptr};
  ~ObsStore() { FreeObsStore(&store); }
  KTR_OBS_EPOCH& epoch(std::uint32_t i) { return store.epochs[i]; }
  KTR_OBS_EPOCH_REC& record(std::uint32_t e, std::uint32_t r) { return store.epochs[e].records[r]; }
};

struct EphStore {
  KTR_EPH store{0, 0, nullptr};
  ~EphStore() { FreeEphStore(&store); }
};

// A decoded ephemeris with the fields the selection reads; fit interval
// flag 0 gives a 4-hour fit (two hours either side of the reference time).
inline EphemerisRecord MakeEphemeris(std::uint32_t prn, std::uint32_t week, double receive_time,
                                     std::uint32_t ref_seconds) {
  EphemerisRecord eph;
  std::memset(&eph, 0, sizeof eph);
  eph.prn = prn;
  eph.ref_week = week;
  eph.ref_seconds = ref_seconds;
  eph.receive_week = week;
  eph.receive_time = receive_time;
  eph.iodc = 100;
  return eph;
}

inline std::string NoMemoryText() { return std::strerror(ENOMEM); }

}  // namespace zodadoz::testing
