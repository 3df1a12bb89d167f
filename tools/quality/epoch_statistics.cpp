/*
 * Summarises epoch times in file order. The interval is the commonest positive step, rounded to
 * hundredths of a second. The expected count follows from the span at that interval. Steps over
 * 1.5 intervals become gaps; zero or negative steps only mark the next epoch as after a gap.
 */
#include "quality/epoch_statistics.h"

#include <cmath>
#include <map>

namespace zodadoz::quality {

EpochStatistics ComputeEpochStatistics(const std::vector<double>& times) {
  EpochStatistics s;
  s.count = times.size();
  s.after_gap.assign(times.size(), false);
  if (times.empty()) return s;
  s.first = times.front();
  s.last = times.back();
  // Steps counted in hundredths of a second.
  std::map<long long, std::size_t> steps;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const long long step = std::llround((times[i] - times[i - 1]) * 100.0);
    if (step > 0) ++steps[step];
  }
  if (steps.empty()) return s;
  long long commonest = 0;
  std::size_t most = 0;
  for (const auto& [step, count] : steps) {
    // The strict comparison over the ascending map keeps the shorter step when counts tie.
    if (count > most) {
      most = count;
      commonest = step;
    }
  }
  const double interval = static_cast<double>(commonest) / 100.0;
  s.interval = interval;
  // For example, first 0, last 3600 and interval 30 give 120 + 1 = 121 expected epochs.
  s.expected = static_cast<std::size_t>(std::llround((*s.last - *s.first) / interval)) + 1;
  for (std::size_t i = 1; i < times.size(); ++i) {
    const double step = times[i] - times[i - 1];
    if (step > 1.5 * interval) {
      s.gaps.push_back({times[i - 1] + interval, step - interval});
      s.after_gap[i] = true;
    } else if (step <= 0.0) {
      s.after_gap[i] = true;  // time stood still or ran back: no arc continues
    }
  }
  return s;
}

}  // namespace zodadoz::quality
