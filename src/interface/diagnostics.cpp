#include "interface/diagnostics.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "interface/library_context.h"

namespace zodadoz {

namespace {

std::FILE* OpenLog() {
  return g_context.log_enabled != 0 ? g_context.log_file : nullptr;
}

// The prefix and the message are two writes, as the log has always shown them.
void Print(std::FILE* stream, const char* prefix, const char* format, std::va_list args) {
  std::fputs(prefix, stream);
  std::vfprintf(stream, format, args);
}

}  // namespace

void LogDiagnostic(const char* prefix, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  if (std::FILE* log = OpenLog()) {
    Print(log, prefix, format, args);
    std::fflush(log);
  } else {
    Print(stderr, prefix, format, args);
  }
  va_end(args);
}

void LogInformation(const char* prefix, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  if (std::FILE* log = OpenLog()) {
    Print(log, prefix, format, args);
    std::fflush(log);
  } else {
    Print(stdout, prefix, format, args);
    std::fflush(stdout);
  }
  va_end(args);
}

const char* ErrorText() { return std::strerror(errno); }

}  // namespace zodadoz
