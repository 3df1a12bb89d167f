// Figures of the benchmark runs: medians, the table and the targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "phase_runner.h"

namespace zodadoz::bench {

struct PhaseSamples {
  std::vector<double> wall_seconds;
  std::vector<double> cpu_seconds;
  std::vector<long> peak_rss_kib;
};

struct InputFigures {
  std::string name;
  std::uint64_t raw_bytes = 0;
  std::uint64_t store_bytes = 0;
  PhaseSamples phases[sizeof kAllPhases / sizeof kAllPhases[0]];
  // Whole conversion over lower bound, one per alternated pair of runs.
  std::vector<double> ratio_cpu;
  std::vector<double> ratio_wall;

  PhaseSamples& Of(Phase phase) { return phases[static_cast<int>(phase)]; }
  const PhaseSamples& Of(Phase phase) const { return phases[static_cast<int>(phase)]; }
};

double Median(std::vector<double> values);

void PrintTable(const std::vector<InputFigures>& inputs);

// Checks the targets on the inputs named "24h" and "7d"; prints each with
// its figure. Returns true when every target that could be checked is met.
bool PrintTargets(const std::vector<InputFigures>& inputs);

}  // namespace zodadoz::bench
