// The steps every worker takes before its own work: copy the caller's names,
// open the log file.
#pragma once

#include <cstdint>

#include "api/call_context.h"

namespace zodadoz {

// The decode starts a fresh log; the writers add to it, so one log collects
// a decode followed by its conversions.
enum class LogOpenMode { kTruncate, kAppend };

struct WorkerNames {
  const char* dat_file_name;
  const char* output_directory;
  const char* antenna_list_file;
  const char* receiver_list_file;
  std::uint8_t log_enabled;
  const char* log_file_name;
};

// Fills a fresh context. False after logging the cause; the context then
// holds whatever the preamble had taken, for its cleanup.
bool RunWorkerPreamble(const WorkerNames& names, LogOpenMode mode, CallContext* context);

}  // namespace zodadoz
