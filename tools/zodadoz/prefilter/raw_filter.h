// The program's pre-filter: a copy of a raw data file that keeps only the
// observation epochs of a time window or of a coarser grid, leaves out
// chosen satellites, or drops frames the library would refuse. Frames whose
// body changes are re-encoded with a correct CRC; every other byte is copied
// as it was.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::cli {

struct FilterOptions {
  std::optional<calendar::GpsMillis> from;      // first epoch kept, inclusive
  std::optional<calendar::GpsMillis> to;        // last epoch kept, inclusive
  std::optional<calendar::GpsMillis> decimate;  // grid of kept epochs, milliseconds
  std::bitset<256> excluded;                    // PRNs left out
  bool skip_corrupt = false;

  bool Active() const { return from || to || decimate || excluded.any() || skip_corrupt; }
};

struct FilterReport {
  std::size_t epochs_read = 0;
  std::size_t epochs_kept = 0;
  std::size_t channels_removed = 0;
  std::size_t ephemerides_dropped = 0;
  std::size_t corrupt_frames = 0;  // frames the library would refuse: CRC, length, contents
  std::size_t corrupt_frames_dropped = 0;
  std::size_t stray_bytes_dropped = 0;  // bytes outside any frame
  std::size_t frames_rewritten = 0;
};

using RawSink = std::function<void(const std::uint8_t* bytes, std::size_t size)>;

FilterReport FilterRawData(const std::uint8_t* data, std::size_t size, const FilterOptions& options,
                           const RawSink& sink);

// "kept 120 of 7200 epochs, dropped 1 corrupt frame": what the filter did,
// for the program's message.
std::string DescribeFilterReport(const FilterReport& report, const FilterOptions& options);

}  // namespace zodadoz::cli
