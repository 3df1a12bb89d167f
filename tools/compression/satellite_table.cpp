/*
 * Keeps each satellite's track keyed by its identifier and decides, each epoch, whether the track
 * goes on or starts afresh.
 */
#include "satellite_table.h"

namespace zodadoz::compression {

SatelliteTrack& SatelliteTable::Enter(std::string_view id, int types, SatelliteEntry* entry) {
  std::uint32_t key = 0;
  // Each character becomes one byte of the key: "G05" gives 0x473035.
  for (const char c : id) key = key << 8 | static_cast<unsigned char>(c);
  SatelliteTrack& track = tracks_[key];
  const auto count = static_cast<std::size_t>(types);
  if (track.last_epoch == epoch_) {
    *entry = SatelliteEntry::kRepeated;
  } else if (track.last_epoch + 1 == epoch_ && track.arcs.size() == count) {
    *entry = SatelliteEntry::kContinued;
  } else {
    *entry = SatelliteEntry::kNew;
    track.arcs.assign(count, DifferenceArc());
    track.flags.assign(2 * count, ' ');
  }
  track.last_epoch = epoch_;
  return track;
}

}  // namespace zodadoz::compression
