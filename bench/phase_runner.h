// One measured piece of work, run by a child process of the benchmark: a
// worker of the library through its public C API, the whole conversion, or
// the benchmark's own lower-bound converter.
#pragma once

#include <cstdint>
#include <string>

namespace zodadoz::bench {

enum class Phase {
  kDecode,  // GetSVInfoKTR
  kRinex,   // ConvertRinexKTR after an untimed decode
  kReport,  // MakeSVInfoKTR after an untimed decode
  kWhole,   // decode, RINEX, report and release, as a host converts a file
  kLower,   // the lower-bound converter
};

inline constexpr Phase kAllPhases[] = {Phase::kDecode, Phase::kRinex, Phase::kReport, Phase::kWhole,
                                       Phase::kLower};

const char* PhaseName(Phase phase);
bool ParsePhase(const std::string& name, Phase* phase);

struct PhaseInput {
  std::string raw_file;
  std::string antenna_list;
  std::string receiver_list;
  std::string output_dir;  // ends with '/'
};

struct PhaseResult {
  bool ok = false;
  double wall_seconds = 0.0;
  double cpu_seconds = 0.0;       // user + system time of the process
  std::uint64_t store_bytes = 0;  // bytes the two stores hold after the decode
};

PhaseResult RunPhase(Phase phase, const PhaseInput& input);

// The line a child prints for its parent, and its reading.
std::string FormatResultLine(const PhaseResult& result);
bool ParseResultLine(const std::string& text, PhaseResult* result);

}  // namespace zodadoz::bench
