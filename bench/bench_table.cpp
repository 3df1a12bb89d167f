/*
 * Turns the samples gathered per input and phase into the printed tables and the target check.
 * Times become medians, raw size over median seconds becomes MB/s, and peak memory in KiB becomes
 * MB of 10^6 bytes. Targets are read only from the inputs named "24h" and "7d", and beside each
 * median the lowest and highest of the runs behind it are printed.
 */
#include "bench_table.h"

#include <algorithm>
#include <cstdio>

namespace zodadoz::bench {

namespace {

// Decimal megabyte, matching the "MB = 10^6 bytes" of the benchmark's heading.
constexpr double kMegabyte = 1e6;

// Converts each KiB sample to MB: 100000 KiB gives 100000 x 1024 / 10^6 = 102.4 MB.
std::vector<double> RssMegabytes(const PhaseSamples& samples) {
  std::vector<double> values;
  for (long kib : samples.peak_rss_kib)
    values.push_back(static_cast<double>(kib) * 1024.0 / kMegabyte);
  return values;
}

double MedianRssMegabytes(const PhaseSamples& samples) { return Median(RssMegabytes(samples)); }

// MB of raw input per median second: 500e6 raw bytes at a median of 2 s give 250 MB/s. An empty
// sample list has median 0, which yields 0 instead of a division by zero.
double Throughput(const InputFigures& input, const std::vector<double>& seconds) {
  const double median = Median(seconds);
  return median > 0.0 ? static_cast<double>(input.raw_bytes) / kMegabyte / median : 0.0;
}

// Returns the first input with that name, so of two inputs with the same name only the first is
// checked; nullptr when none matches.
const InputFigures* Find(const std::vector<InputFigures>& inputs, const std::string& name) {
  for (const InputFigures& input : inputs) {
    if (input.name == name) return &input;
  }
  return nullptr;
}

// Bytes the stores hold, with the allowance for code, buffers and the heap.
double RssLimitMegabytes(const InputFigures& input) {
  // Example: 200e6 store bytes give 1.3 x 200 + 16 = 276 MB.
  return 1.3 * static_cast<double>(input.store_bytes) / kMegabyte + 16.0;
}

// One table for CPU or wall time: a row per input, a cell per phase with median seconds and MB/s
// in parentheses, then the median of the whole/lower ratios of the alternated pairs.
void PrintTimes(const std::vector<InputFigures>& inputs, bool cpu) {
  std::printf("\n%s time, median seconds (MB/s of raw input)\n", cpu ? "CPU" : "Wall-clock");
  std::printf("%-6s %7s", "input", "raw MB");
  for (Phase phase : kAllPhases) std::printf(" %15s", PhaseName(phase));
  std::printf(" %12s\n", "whole/lower");
  for (const InputFigures& input : inputs) {
    std::printf("%-6s %7.1f", input.name.c_str(), static_cast<double>(input.raw_bytes) / kMegabyte);
    for (Phase phase : kAllPhases) {
      const std::vector<double>& seconds =
          cpu ? input.Of(phase).cpu_seconds : input.Of(phase).wall_seconds;
      // The cell is formatted first so that both numbers fill one 15-wide column; snprintf cuts it
      // at the 32-byte buffer.
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.3f (%.0f)", Median(seconds), Throughput(input, seconds));
      std::printf(" %15s", cell);
    }
    std::printf(" %12.2f\n", Median(cpu ? input.ratio_cpu : input.ratio_wall));
  }
}

void PrintMemory(const std::vector<InputFigures>& inputs) {
  std::printf("\nPeak resident memory, median MB (limit: 1.3 x store bytes + 16 MB)\n");
  std::printf("%-6s %9s %9s %9s %9s %9s %9s %9s\n", "input", "store", "decode", "rinex", "report",
              "whole", "lower", "limit");
  for (const InputFigures& input : inputs) {
    std::printf(
        "%-6s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f\n", input.name.c_str(),
        static_cast<double>(input.store_bytes) / kMegabyte,
        MedianRssMegabytes(input.Of(Phase::kDecode)), MedianRssMegabytes(input.Of(Phase::kRinex)),
        MedianRssMegabytes(input.Of(Phase::kReport)), MedianRssMegabytes(input.Of(Phase::kWhole)),
        MedianRssMegabytes(input.Of(Phase::kLower)), RssLimitMegabytes(input));
  }
}

// The spread of the runs behind a median, to show the machine's noise.
struct Spread {
  double low;
  double high;
};

Spread SpreadOf(const std::vector<double>& values) {
  // An empty list gives 0 to 0 instead of dereferencing the end iterator.
  if (values.empty()) return {0.0, 0.0};
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return {*low, *high};
}

bool Check(const char* what, double value, const char* relation, double limit, Spread runs) {
  // Only the first character of the relation chooses the test: "<=" checks value <= limit,
  // anything else value >= limit; a value equal to the limit counts as met.
  const bool met = relation[0] == '<' ? value <= limit : value >= limit;
  std::printf("  %-42s %8.2f %s %8.2f  %-7s (runs %.2f to %.2f)\n", what, value, relation, limit,
              met ? "met" : "NOT MET", runs.low, runs.high);
  return met;
}

std::vector<double> Throughputs(const InputFigures& input, const std::vector<double>& seconds) {
  std::vector<double> rates;
  // A rate per run rather than one from the median time, so that the spread of the runs can be
  // shown; a time that is not positive gives 0.
  for (double s : seconds) rates.push_back(s > 0.0 ? input.raw_bytes / kMegabyte / s : 0.0);
  return rates;
}

}  // namespace

// Takes the values by copy, so sorting leaves the caller's samples in run order, which the 7d/24h
// pairing relies on. Example: {3, 1, 4, 2} sorts to 1 2 3 4, middle is 2, and the result is (2 +
// 3) / 2 = 2.5; an empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

void PrintTable(const std::vector<InputFigures>& inputs) {
  PrintTimes(inputs, true);
  PrintTimes(inputs, false);
  PrintMemory(inputs);
}

bool PrintTargets(const std::vector<InputFigures>& inputs) {
  const InputFigures* day = Find(inputs, "24h");
  const InputFigures* week = Find(inputs, "7d");
  std::printf(
      "\nTargets (CPU-time medians; the machine is shared, CPU time is what the\n"
      "conversion itself costs)\n");
  bool met = true;
  // Without a 24h input nothing is checked and true is returned, so a run without it does not fail
  // on targets.
  if (day == nullptr) {
    std::printf("  no 24h input: targets not checked\n");
    return met;
  }
  met &= Check("24h: whole conversion / lower bound", Median(day->ratio_cpu), "<=", 1.3,
               SpreadOf(day->ratio_cpu));
  const std::vector<double> decode_rates = Throughputs(*day, day->Of(Phase::kDecode).cpu_seconds);
  met &= Check("24h: decode MB/s of raw input", Median(decode_rates), ">=", 300.0,
               SpreadOf(decode_rates));
  const std::vector<double> day_rss = RssMegabytes(day->Of(Phase::kWhole));
  met &= Check("24h: peak RSS of the whole conversion, MB", Median(day_rss),
               "<=", RssLimitMegabytes(*day), SpreadOf(day_rss));
  if (week != nullptr) {
    // Runs of the two files alternate round by round; the ratio is taken
    // within each round.
    const std::vector<double>& day_times = day->Of(Phase::kWhole).cpu_seconds;
    const std::vector<double>& week_times = week->Of(Phase::kWhole).cpu_seconds;
    // Index i of each list is round i: Measure appends each run in order, every round measures
    // each input once, and the warm-up run goes into a discarded copy. The pairing stops at the
    // shorter list.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < day_times.size() && i < week_times.size(); ++i) {
      ratios.push_back(week_times[i] / day_times[i]);
    }
    // Example: a week taking 14.2 s of CPU against 2.0 s for the day gives 7.1, which meets the
    // 7.5 limit.
    met &= Check("7d / 24h whole conversion time", Median(ratios), "<=", 7.5, SpreadOf(ratios));
    const std::vector<double> week_rss = RssMegabytes(week->Of(Phase::kWhole));
    met &= Check("7d: peak RSS of the whole conversion, MB", Median(week_rss),
                 "<=", RssLimitMegabytes(*week), SpreadOf(week_rss));
  }
  return met;
}

}  // namespace zodadoz::bench
