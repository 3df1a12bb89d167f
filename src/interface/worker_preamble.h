// The steps every worker takes before its own work: reset the context, copy
// the caller's names, open the log file.
#pragma once

#include <cstdint>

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

// 0, or -1 after logging the cause (the context is then cleaned up).
int RunWorkerPreamble(const WorkerNames& names, LogOpenMode mode);

}  // namespace zodadoz
