// RINEX observation text made up for the compression tests: satellites that
// rise and set, drop out for a few epochs and come back, blank observations,
// loss-of-lock and signal-strength flags that change, cycle slips, a receiver
// clock offset on some spans only, event epochs, and satellites whose values
// stand at the edges of the F14.3 field.
#pragma once

#include <cstdint>
#include <string>

namespace zodadoz::compression::testing {

struct SimulatedRinexOptions {
  int major_version = 2;  // 2 or 3
  int epochs = 600;
  int satellites = 16;  // more than 12 wraps RINEX 2 epoch lines
  int types = 7;        // more than 5 wraps RINEX 2 observation lines
  bool events = true;
  bool edge_values = true;
  std::uint64_t seed = 1;
};

std::string SimulatedRinex(const SimulatedRinexOptions& options);

}  // namespace zodadoz::compression::testing
