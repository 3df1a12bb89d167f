/*
 * Sends formatted or preformatted text to the SV report and to the two RINEX files held in the
 * context. Each target is an OutputFile that names the context's file handle and failure flag
 * through pointers to members, plus its own warning text, so one pair of helpers serves all three
 * files. A file that is not open is skipped silently. A failed write sets that file's flag and
 * logs the system error text, and later writes still go ahead.
 */
#include "interface/output_writers.h"

#include <cstdarg>
#include <cstdio>

#include "interface/diagnostics.h"
#include "interface/library_context.h"

namespace zodadoz {

namespace {

struct OutputFile {
  std::FILE* LibraryContext::*file;
  bool LibraryContext::*failed;
  const char* failure_message;
};

constexpr OutputFile kSvReport{&LibraryContext::sv_report_file,
                               &LibraryContext::sv_report_write_failed,
                               "Warning: vfprintf (SV REPORT file): %s\n"};
constexpr OutputFile kRinexObs{&LibraryContext::rinex_obs_file,
                               &LibraryContext::rinex_obs_write_failed,
                               "Warning: vfprintf (RINEX OBS file): %s\n"};
constexpr OutputFile kRinexNav{&LibraryContext::rinex_nav_file,
                               &LibraryContext::rinex_nav_write_failed,
                               "Warning: vfprintf (RINEX NAV file): %s\n"};

void ReportFailure(const OutputFile& output) {
  g_context.*output.failed = true;
  LogDiagnostic(kLogPrefix, output.failure_message, ErrorText());
}

// vfprintf returns a negative value on an output or encoding error; only that counts as failure
// here.
void WriteFormatted(const OutputFile& output, const char* format, std::va_list args) {
  std::FILE* file = g_context.*output.file;
  if (file == nullptr) return;
  if (std::vfprintf(file, format, args) < 0) ReportFailure(output);
}

// Anything short of the full size from fwrite counts as failure. Empty text returns before the
// call, so it can never set the flag.
void WriteText(const OutputFile& output, std::string_view text) {
  std::FILE* file = g_context.*output.file;
  if (file == nullptr || text.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) ReportFailure(output);
}

}  // namespace

void WriteSvReport(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  WriteFormatted(kSvReport, format, args);
  va_end(args);
}

void WriteRinexObs(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  WriteFormatted(kRinexObs, format, args);
  va_end(args);
}

void WriteRinexNav(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  WriteFormatted(kRinexNav, format, args);
  va_end(args);
}

void WriteSvReportText(std::string_view text) { WriteText(kSvReport, text); }
void WriteRinexObsText(std::string_view text) { WriteText(kRinexObs, text); }
void WriteRinexNavText(std::string_view text) { WriteText(kRinexNav, text); }

}  // namespace zodadoz
