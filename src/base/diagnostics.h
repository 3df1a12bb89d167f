// Diagnostics: every warning, error and notice of the library goes through
// the two printers below into a log sink.
//
// The texts of the messages are part of the library's contract: hosts and
// tests match them character for character, so they stay exactly as they
// have always been written, spelling mistakes included ("decording data
// format failed", "could not any NAV", "CRC is not match"). Do not correct
// them.
#pragma once

#include <cstdint>
#include <cstdio>

namespace zodadoz {

inline constexpr const char kLogPrefix[] = "zodadoz: ";

// Where the messages of one worker call go: the log file while logging is on
// and the log is open; otherwise standard error (warnings and errors) and
// standard output (notices of created files). Every message follows the
// prefix. The sink does not own the log file.
class LogSink {
 public:
  LogSink() = default;
  LogSink(std::uint8_t log_enabled, std::FILE* log_file)
      : log_enabled_(log_enabled), log_file_(log_file) {}

  // The open log file when logging is on, otherwise null.
  std::FILE* log_file() const { return log_enabled_ != 0 ? log_file_ : nullptr; }
  const char* prefix() const { return prefix_; }

 private:
  std::uint8_t log_enabled_ = 0;
  std::FILE* log_file_ = nullptr;
  const char* prefix_ = kLogPrefix;
};

// Warnings and errors: to the log file (flushed) when the sink has one,
// otherwise to standard error.
void LogDiagnostic(const LogSink& log, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Notices of created files: as LogDiagnostic, but to standard output
// (flushed) when there is no log file.
void LogInformation(const LogSink& log, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The runtime's text for an error number (by default the current one), as
// strerror gives it, but safe for several threads at once. Meant as a
// temporary argument: LogDiagnostic(log, "...: %s\n", ErrorText().c_str()).
class ErrorText {
 public:
  ErrorText();
  explicit ErrorText(int error_number);
  const char* c_str() const { return text_; }

 private:
  char buffer_[256];
  const char* text_;
};

}  // namespace zodadoz
