#include "phase_runner.h"

#include <time.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "lower_bound.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::bench {

namespace {

struct Clocks {
  std::chrono::steady_clock::time_point wall;
  double cpu;
};

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Clocks Now() { return {std::chrono::steady_clock::now(), ProcessCpuSeconds()}; }

void Elapsed(const Clocks& start, PhaseResult* result) {
  const Clocks end = Now();
  result->wall_seconds = std::chrono::duration<double>(end.wall - start.wall).count();
  result->cpu_seconds = end.cpu - start.cpu;
}

// What a host keeps between the calls: the five records and the two stores.
struct HostSession {
  KTR_SITE_INFO site{};
  KTR_BESTPOS bestpos{};
  KTR_IONUTC ionutc{};
  KTR_OBS_INFO obs_info{};
  KTR_EPH_INFO eph_info{};
  KTR_OBS obs{};
  KTR_EPH eph{};
  std::string log_file;
};

using Worker = int32_t (*)(const char*, const char*, const char*, const char*, uint8_t, const char*,
                           KTR_SITE_INFO*, KTR_BESTPOS*, KTR_IONUTC*, KTR_OBS_INFO*, KTR_EPH_INFO*,
                           KTR_OBS*, KTR_EPH*);

// Messages go to a log file in the output directory, so that the library
// writes nothing to standard output, which carries the result line.
bool Call(Worker worker, const PhaseInput& input, HostSession* s) {
  return worker(input.raw_file.c_str(), input.output_dir.c_str(), input.antenna_list.c_str(),
                input.receiver_list.c_str(), 1, s->log_file.c_str(), &s->site, &s->bestpos,
                &s->ionutc, &s->obs_info, &s->eph_info, &s->obs, &s->eph) == 0;
}

std::uint64_t StoreBytes(const KTR_OBS& obs, const KTR_EPH& eph) {
  std::uint64_t bytes = std::uint64_t{obs.epoch_count} * sizeof(KTR_OBS_EPOCH);
  for (std::uint32_t i = 0; i < obs.epoch_count; ++i) {
    bytes += std::uint64_t{obs.epochs[i].record_count} * sizeof(KTR_OBS_EPOCH_REC);
  }
  bytes += std::uint64_t{eph.prn_count} * sizeof(KTR_EPH_PRN);
  for (std::uint32_t i = 0; i < eph.prn_count; ++i) {
    bytes += std::uint64_t{eph.prns[i].record_count} * sizeof(KTR_EPH_PRN_REC);
  }
  return bytes;
}

PhaseResult RunLibraryPhase(Phase phase, const PhaseInput& input) {
  PhaseResult result;
  HostSession s;
  s.log_file = input.output_dir + PhaseName(phase) + ".log";
  InitSVDataKTR(&s.obs, &s.eph);
  Clocks start = Now();
  bool ok = Call(GetSVInfoKTR, input, &s);
  if (phase == Phase::kDecode) Elapsed(start, &result);
  if (ok) result.store_bytes = StoreBytes(s.obs, s.eph);
  if (ok && (phase == Phase::kRinex || phase == Phase::kReport)) start = Now();
  if (ok && (phase == Phase::kRinex || phase == Phase::kWhole)) {
    ok = Call(ConvertRinexKTR, input, &s);
    if (phase == Phase::kRinex) Elapsed(start, &result);
  }
  if (ok && (phase == Phase::kReport || phase == Phase::kWhole)) {
    ok = Call(MakeSVInfoKTR, input, &s);
    if (phase == Phase::kReport) Elapsed(start, &result);
  }
  DestroySVDataKTR(&s.obs, &s.eph);
  if (phase == Phase::kWhole) Elapsed(start, &result);
  result.ok = ok;
  return result;
}

}  // namespace

const char* PhaseName(Phase phase) {
  switch (phase) {
    case Phase::kDecode:
      return "decode";
    case Phase::kRinex:
      return "rinex";
    case Phase::kReport:
      return "report";
    case Phase::kWhole:
      return "whole";
    case Phase::kLower:
      return "lower";
  }
  return "?";
}

bool ParsePhase(const std::string& name, Phase* phase) {
  for (Phase candidate : kAllPhases) {
    if (name == PhaseName(candidate)) {
      *phase = candidate;
      return true;
    }
  }
  return false;
}

PhaseResult RunPhase(Phase phase, const PhaseInput& input) {
  if (phase != Phase::kLower) return RunLibraryPhase(phase, input);
  PhaseResult result;
  const Clocks start = Now();
  result.ok = RunLowerBound(input) == 0;
  Elapsed(start, &result);
  return result;
}

std::string FormatResultLine(const PhaseResult& result) {
  char line[160];
  std::snprintf(line, sizeof line, "result ok=%d wall=%.6f cpu=%.6f store=%" PRIu64 "\n",
                result.ok ? 1 : 0, result.wall_seconds, result.cpu_seconds, result.store_bytes);
  return line;
}

bool ParseResultLine(const std::string& text, PhaseResult* result) {
  const std::size_t at = text.rfind("result ");
  if (at == std::string::npos) return false;
  int ok = 0;
  std::uint64_t store = 0;
  if (std::sscanf(text.c_str() + at, "result ok=%d wall=%lf cpu=%lf store=%" SCNu64, &ok,
                  &result->wall_seconds, &result->cpu_seconds, &store) != 4) {
    return false;
  }
  result->ok = ok == 1;
  result->store_bytes = store;
  return true;
}

}  // namespace zodadoz::bench
