// What the RINEX 3 writers read: the records and stores the host session
// holds after the decode (with the host's choices in the site facts), and the
// list files that name the receiver and the antenna.
#pragma once

#include <cstdint>

#include "zodadoz/zodadoz.h"

namespace zodadoz::rinex3 {

struct Rinex3Source {
  const KTR_SITE_INFO* site;
  const KTR_BESTPOS* bestpos;
  const KTR_IONUTC* ionutc;
  const KTR_OBS_INFO* obs_info;
  const KTR_OBS* obs_store;
  const KTR_EPH* eph_store;
  const char* antenna_list;
  const char* receiver_list;
};

// The epochs [begin, end) of the observation store that one file holds.
struct EpochSpan {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  bool empty() const { return end <= begin; }
};

// Every epoch of the store.
inline EpochSpan WholeStore(const KTR_OBS& obs_store) {
  return {0, obs_store.epochs != nullptr ? obs_store.epoch_count : 0};
}

}  // namespace zodadoz::rinex3
