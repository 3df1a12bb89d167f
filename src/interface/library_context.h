// The single library context: everything one worker call needs. One worker
// call at a time per process; there is no lock.
#pragma once

#include <cstdint>
#include <cstdio>

#include "decoding/decoder_state.h"
#include "timeutil/gps_time.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

inline constexpr std::size_t kFileNameBufferSize = 1024;

struct MessageCounters {
  std::uint32_t leading_block;
  std::uint32_t rangecmp;
  std::uint32_t rawephem;
  std::uint32_t ionutc;
  std::uint32_t bestpos;
  std::uint32_t filehdr;
  std::uint32_t groupdef;
  std::uint32_t sitedef;
  std::uint32_t projectdef;
  std::uint32_t time;
  std::uint32_t version;
};

struct LibraryContext {
  // Heap copies of the caller's names (null when not given).
  char* dat_file_name;
  char* output_directory;
  char* log_file_name;
  char* antenna_list_file;
  char* receiver_list_file;
  std::uint8_t log_enabled;

  std::FILE* log_file;
  std::FILE* raw_file;
  std::FILE* rinex_obs_file;
  std::FILE* rinex_nav_file;
  std::FILE* sv_report_file;
  // Set by the writers when a write to that file failed.
  bool rinex_obs_write_failed;
  bool rinex_nav_write_failed;
  bool sv_report_write_failed;

  MessageCounters counters;

  KTR_SITE_INFO site_info;
  KTR_BESTPOS bestpos;
  KTR_IONUTC ionutc;
  KTR_OBS_INFO obs_info;
  KTR_EPH_INFO eph_info;

  double best_position_sigma;  // 3-D sigma of the accepted BESTPOS
  double first_difference;     // observation summary: first non-zero epoch step
  double deviation_sum;        // observation summary: running sum of deviations
  CalendarTime calendar;       // shared calendar fields of the writers

  // Not cleared by the reset: restarted by the first byte of each raw file.
  DecoderState decoder;
};

extern LibraryContext g_context;

// Clears names, files, counters, the five records and the writers' scratch.
void ResetContext();

// Closes every open file (log, raw, RINEX obs, RINEX nav, SV report) and
// frees every name copy. Safe on a partly built context.
void CleanupContext();

}  // namespace zodadoz
