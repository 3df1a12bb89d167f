// Diagnostics: every warning, error and notice of the library goes through
// these two printers, prefixed "zodadoz: ".
#pragma once

namespace zodadoz {

inline constexpr const char kLogPrefix[] = "zodadoz: ";

// Warnings and errors: to the log file (flushed) when logging is on and the
// log is open, otherwise to standard error.
void LogDiagnostic(const char* prefix, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// Notices of created files: as LogDiagnostic, but to standard output
// (flushed) when there is no open log file.
void LogInformation(const char* prefix, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The runtime's text for the current error number.
const char* ErrorText();

}  // namespace zodadoz
