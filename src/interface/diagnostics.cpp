#include "interface/diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "interface/library_context.h"

namespace zodadoz {

namespace {

std::FILE* OpenLog() { return g_context.log_enabled != 0 ? g_context.log_file : nullptr; }

// The prefix and the message are two writes, as the log has always shown
// them. The log is flushed per message so it is complete even if the host
// ends abruptly.
void Emit(std::FILE* stream_without_log, bool flush_stream, const char* prefix, const char* format,
          std::va_list args) {
  std::FILE* log = OpenLog();
  std::FILE* stream = log != nullptr ? log : stream_without_log;
  std::fputs(prefix, stream);
  std::vfprintf(stream, format, args);
  if (log != nullptr || flush_stream) std::fflush(stream);
}

}  // namespace

void LogDiagnostic(const char* prefix, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Emit(stderr, false, prefix, format, args);
  va_end(args);
}

void LogInformation(const char* prefix, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Emit(stdout, true, prefix, format, args);
  va_end(args);
}

const char* ErrorText() { return std::strerror(errno); }

}  // namespace zodadoz
