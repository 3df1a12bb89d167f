#include "base/diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace zodadoz {

namespace {

// The prefix and the message are two writes, as the log has always shown
// them; holding the stream's lock across both keeps a message whole when
// worker calls on other threads write to the same stream. The log is flushed
// per message so it is complete even if the host ends abruptly.
void Emit(const LogSink& log, std::FILE* stream_without_log, bool flush_stream, const char* format,
          std::va_list args) {
  std::FILE* log_file = log.log_file();
  std::FILE* stream = log_file != nullptr ? log_file : stream_without_log;
  flockfile(stream);
  std::fputs(log.prefix(), stream);
  std::vfprintf(stream, format, args);
  if (log_file != nullptr || flush_stream) std::fflush(stream);
  funlockfile(stream);
}

// strerror_r comes in two forms: the XSI one fills the buffer and returns a
// status, the GNU one returns the text (in the buffer or a constant string).
[[maybe_unused]] const char* StrerrorResult(int status, const char* buffer) {
  return status == 0 ? buffer : "Unknown error";
}
[[maybe_unused]] const char* StrerrorResult(const char* text, const char*) { return text; }

}  // namespace

void LogDiagnostic(const LogSink& log, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Emit(log, stderr, false, format, args);
  va_end(args);
}

void LogInformation(const LogSink& log, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  Emit(log, stdout, true, format, args);
  va_end(args);
}

ErrorText::ErrorText() : ErrorText(errno) {}

ErrorText::ErrorText(int error_number) : buffer_{} {
  text_ = StrerrorResult(strerror_r(error_number, buffer_, sizeof buffer_), buffer_);
}

}  // namespace zodadoz
