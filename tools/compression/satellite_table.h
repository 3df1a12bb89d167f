// Each satellite's state between epochs: its arcs, one per observation type,
// and its flags as last written. A satellite absent from the previous epoch's
// list, and every satellite after a start-over, begins afresh: arcs stopped,
// flags blank.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "difference_arc.h"

namespace zodadoz::compression {

struct SatelliteTrack {
  std::uint64_t last_epoch = 0;
  // Two characters per type: loss of lock and signal strength.
  std::string flags;
  std::vector<DifferenceArc> arcs;
};

enum class SatelliteEntry { kNew, kContinued, kRepeated };

class SatelliteTable {
 public:
  void NextEpoch() { ++epoch_; }
  // No satellite of earlier epochs continues into the next one.
  void StartOver() { epoch_ += 2; }

  // The track of satellite `id` in the current epoch, afresh with `types`
  // observation types unless it continues from the previous epoch with the
  // same number. kRepeated when the epoch already listed it.
  SatelliteTrack& Enter(std::string_view id, int types, SatelliteEntry* entry);

 private:
  // A track never seen has last_epoch 0, which no epoch follows.
  std::uint64_t epoch_ = 2;
  std::unordered_map<std::uint32_t, SatelliteTrack> tracks_;
};

}  // namespace zodadoz::compression
