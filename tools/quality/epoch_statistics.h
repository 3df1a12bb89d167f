// The session's epochs: first, last, interval, count, how many the span
// should hold at that interval, and the gaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zodadoz::quality {

struct Gap {
  double start = 0.0;    // the first missing epoch: the epoch before the gap plus one interval
  double seconds = 0.0;  // time without data: the step over the gap less one interval
};

struct EpochStatistics {
  std::size_t count = 0;
  std::optional<double> first;  // seconds since the start of GPS week 0
  std::optional<double> last;
  // The commonest step between successive epochs (to 0.01 s); none with
  // fewer than two epochs.
  std::optional<double> interval;
  std::optional<std::size_t> expected;  // epochs the span holds at the interval
  std::vector<Gap> gaps;                // steps longer than 1.5 intervals
  // Per epoch: whether it follows a gap (so no arc runs into it).
  std::vector<bool> after_gap;
};

// `times`: the epochs' times in file order.
EpochStatistics ComputeEpochStatistics(const std::vector<double>& times);

}  // namespace zodadoz::quality
