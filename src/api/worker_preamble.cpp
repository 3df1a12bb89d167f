#include "api/worker_preamble.h"

#include <cstdio>
#include <cstring>

#include "base/allocator.h"
#include "base/diagnostics.h"
#include "base/output_file.h"

namespace zodadoz {

namespace {

// Copies a caller's name to the heap as plain data. A null name stays null.
bool CopyName(const char* name, char** copy, const char* failure_message, const LogSink& log) {
  if (name == nullptr) return true;
  const std::size_t size = std::strlen(name) + 1;
  *copy = static_cast<char*>(LibMalloc(size));
  if (*copy == nullptr) {
    LogDiagnostic(log, failure_message, name, ErrorText().c_str());
    return false;
  }
  std::memcpy(*copy, name, size);
  return true;
}

// Until the log file is open, messages go to the standard streams.
bool CopyNames(const WorkerNames& names, CallContext* c) {
  const LogSink& log = c->log;
  if (!CopyName(names.dat_file_name, &c->dat_file_name,
                "Warning: malloc DAT file name failed (%s): %s\n", log) ||
      !CopyName(names.output_directory, &c->output_directory,
                "Warning: malloc Output directory name failed (%s): %s\n", log)) {
    return false;
  }
  c->log_enabled = names.log_enabled;
  if (c->log_enabled != 0 && !CopyName(names.log_file_name, &c->log_file_name,
                                       "Warning: malloc Log file name failed (%s): %s\n", log)) {
    return false;
  }
  return CopyName(names.antenna_list_file, &c->antenna_list_file,
                  "Warning: malloc Antenna list file name failed (%s): %s\n", log) &&
         CopyName(names.receiver_list_file, &c->receiver_list_file,
                  "Warning: malloc Receiver list file name failed (%s): %s\n", log);
}

// The log name has always had to fit a buffer of 1024 characters; a longer
// one is refused rather than cut, so the log never lands in a wrong file.
bool OpenLogFile(LogOpenMode mode, CallContext* c) {
  if (c->log_enabled == 0) return true;
  if (c->log_file_name == nullptr) {
    LogDiagnostic(c->log, "Warning: log file is enabled but no log file name is given\n");
    return false;
  }
  if (std::strlen(c->log_file_name) >= kFileNameBufferSize) {
    LogDiagnostic(c->log, "Warning: log file name is too long (%s)\n", c->log_file_name);
    return false;
  }
  c->log_file = std::fopen(c->log_file_name, mode == LogOpenMode::kTruncate ? "w" : "a");
  if (c->log_file == nullptr) {
    LogDiagnostic(c->log, "Warning: fopen for log file (%s): %s\n", c->log_file_name,
                  ErrorText().c_str());
    return false;
  }
  c->log = LogSink(c->log_enabled, c->log_file);
  return true;
}

}  // namespace

bool RunWorkerPreamble(const WorkerNames& names, LogOpenMode mode, CallContext* context) {
  return CopyNames(names, context) && OpenLogFile(mode, context);
}

}  // namespace zodadoz
