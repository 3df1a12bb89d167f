/*
 * Runs and times one benchmark phase in a child process. RunPhase either drives a HostSession
 * through decode, RINEX and report, timing only the steps that belong to the chosen phase, or
 * times the lower-bound converter as a whole. Each timing reads a Clocks pair at the start, and
 * Elapsed stores the wall and process CPU differences in the PhaseResult. The child prints that
 * result with FormatResultLine, and the parent reads it back with ParseResultLine. PhaseName also
 * names each phase on the command line and in its log file.
 */
#include "phase_runner.h"

#include <time.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>

#include "host_session/host_session.h"
#include "lower_bound.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz::bench {

namespace {

// Wall time comes from a steady clock, which cannot jump back; CPU time is in seconds.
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

// Sizes the decoded stores from their record counts times the fixed struct sizes, for the epochs,
// their records, the PRNs and their ephemeris records.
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
  // Messages go to a log file in the output directory, so that the library
  // writes nothing to standard output, which carries the result line.
  const std::string log_file = input.output_dir + PhaseName(phase) + ".log";
  // The session lives in an optional so that it can be destroyed at a chosen point, inside the
  // timed span of the whole phase.
  std::optional<host::HostSession> session(
      std::in_place, host::SessionFiles{input.raw_file, input.output_dir, input.antenna_list,
                                        input.receiver_list, log_file});
  Clocks start = Now();
  bool ok = session->Decode();
  // For the decode phase, the clocks stop here, before the stores are sized.
  if (phase == Phase::kDecode) Elapsed(start, &result);
  if (ok) result.store_bytes = StoreBytes(session->obs_store(), session->eph_store());
  // The RINEX and report phases restart the clock here, which leaves their decode untimed; the
  // whole phase keeps its start from before the decode.
  if (ok && (phase == Phase::kRinex || phase == Phase::kReport)) start = Now();
  if (ok && (phase == Phase::kRinex || phase == Phase::kWhole)) {
    ok = session->WriteRinex();
    if (phase == Phase::kRinex) Elapsed(start, &result);
  }
  if (ok && (phase == Phase::kReport || phase == Phase::kWhole)) {
    ok = session->WriteReport();
    if (phase == Phase::kReport) Elapsed(start, &result);
  }
  // Resetting runs the session's destructor before the whole phase's clocks stop.
  session.reset();  // DestroySVDataKTR: the whole conversion includes the release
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
  // Reached only for a value outside the enumerators.
  return "?";
}

// Matches exactly against PhaseName's names and leaves *phase untouched when nothing matches.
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
  // The lower phase times all of RunLowerBound, including opening and writing its files, and
  // leaves store_bytes at 0.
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
  // Uses the last "result " in the text, so any earlier output of the child is skipped.
  const std::size_t at = text.rfind("result ");
  if (at == std::string::npos) return false;
  int ok = 0;
  std::uint64_t store = 0;
  // All four fields must parse, but the seconds may already be overwritten when this returns
  // false.
  if (std::sscanf(text.c_str() + at, "result ok=%d wall=%lf cpu=%lf store=%" SCNu64, &ok,
                  &result->wall_seconds, &result->cpu_seconds, &store) != 4) {
    return false;
  }
  // Only ok=1 counts as success.
  result->ok = ok == 1;
  result->store_bytes = store;
  return true;
}

}  // namespace zodadoz::bench
