/*
 * Releases what a CallContext acquired: resets the log sink, closes the log file, and frees each
 * name copy, nulling its pointer afterwards.
 */
#include "api/call_context.h"

#include "base/allocator.h"

namespace zodadoz {

namespace {

void FreeName(char** name) {
  LibFree(*name);
  *name = nullptr;
}

}  // namespace

void CallContext::Cleanup() {
  log = LogSink();
  if (log_file != nullptr) {
    std::fclose(log_file);
    log_file = nullptr;
  }
  FreeName(&dat_file_name);
  FreeName(&output_directory);
  FreeName(&log_file_name);
  FreeName(&antenna_list_file);
  FreeName(&receiver_list_file);
}

}  // namespace zodadoz
