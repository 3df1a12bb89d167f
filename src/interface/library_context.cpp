/*
 * Defines the single process-wide context and the two routines that set it up and tear it down.
 * ResetContext only nulls pointers and zeroes records, so call CleanupContext first whenever files
 * or name copies are held; otherwise their handles are dropped unclosed. CleanupContext leaves
 * every pointer null, so a second cleanup does nothing.
 */
#include "interface/library_context.h"

#include <cstdlib>
#include <cstring>

#include "interface/allocator.h"

namespace zodadoz {

LibraryContext g_context;

// The decoder state is not touched here.
void ResetContext() {
  LibraryContext& c = g_context;
  c.dat_file_name = nullptr;
  c.output_directory = nullptr;
  c.log_file_name = nullptr;
  c.antenna_list_file = nullptr;
  c.receiver_list_file = nullptr;
  c.log_enabled = 0;
  c.log_file = nullptr;
  c.raw_file = nullptr;
  c.rinex_obs_file = nullptr;
  c.rinex_nav_file = nullptr;
  c.sv_report_file = nullptr;
  c.rinex_obs_write_failed = false;
  c.rinex_nav_write_failed = false;
  c.sv_report_write_failed = false;
  c.counters = MessageCounters{};
  std::memset(&c.site_info, 0, sizeof c.site_info);
  std::memset(&c.bestpos, 0, sizeof c.bestpos);
  std::memset(&c.ionutc, 0, sizeof c.ionutc);
  std::memset(&c.obs_info, 0, sizeof c.obs_info);
  std::memset(&c.eph_info, 0, sizeof c.eph_info);
  c.best_position_sigma = 0.0;
  c.first_difference = 0.0;
  c.deviation_sum = 0.0;
  c.calendar = CalendarTime{};
}

namespace {

// Both helpers null the pointer after releasing it, so a repeated call on the same field does
// nothing.
void CloseFile(std::FILE** file) {
  if (*file != nullptr) {
    std::fclose(*file);
    *file = nullptr;
  }
}

void FreeName(char** name) {
  if (*name != nullptr) {
    LibFree(*name);
    *name = nullptr;
  }
}

}  // namespace

void CleanupContext() {
  LibraryContext& c = g_context;
  CloseFile(&c.log_file);
  CloseFile(&c.raw_file);
  CloseFile(&c.rinex_obs_file);
  CloseFile(&c.rinex_nav_file);
  CloseFile(&c.sv_report_file);
  FreeName(&c.dat_file_name);
  FreeName(&c.output_directory);
  FreeName(&c.log_file_name);
  FreeName(&c.antenna_list_file);
  FreeName(&c.receiver_list_file);
}

}  // namespace zodadoz
