#include "report/sv_info_report.h"

#include <cstdio>
#include <string>

#include "interface/diagnostics.h"
#include "interface/library_context.h"
#include "report/record_text.h"
#include "site/output_names.h"

namespace zodadoz {

namespace {

constexpr char kReportExtension[] = "log";

// Text still buffered after the last line reaches the disk only when it is
// flushed; a full disk may show up only there.
void FlushSvInfoFile() {
  std::FILE* file = g_context.sv_report_file;
  if (file == nullptr || std::fflush(file) == 0) return;
  g_context.sv_report_write_failed = true;
  LogDiagnostic(kLogPrefix, "Warning: fflush (SV REPORT file): %s\n", ErrorText());
}

}  // namespace

int OpenSvInfoFile() {
  const char* directory = g_context.output_directory != nullptr ? g_context.output_directory : "";
  const std::string base(RecordText(SelectBaseName(g_context.site_info)));
  char name[kFileNameBufferSize];
  // A name that does not fit is refused: a cut name would write elsewhere.
  if (!ComposeOutputFileName(name, sizeof name, directory, base.c_str(), kReportExtension, "")) {
    LogDiagnostic(kLogPrefix, "Warning: file name too long (SV Info file: %s%s.%s)\n", directory,
                  base.c_str(), kReportExtension);
    return -1;
  }
  std::FILE* file = std::fopen(name, "w");
  if (file == nullptr) {
    LogDiagnostic(kLogPrefix, "Warning: fopen for SV Info file (%s): %s\n", name, ErrorText());
    return -1;
  }
  g_context.sv_report_file = file;
  LogInformation(kLogPrefix, "created SV Info file: %s\n", name);
  return 0;
}

int WriteSvInfoReport(const KTR_OBS* obs_store) {
  if (OpenSvInfoFile() < 0) return -1;
  WriteSvInfoHeader();
  WriteSvInfoBody(obs_store);
  // A failed write has already been logged and remembered for the worker.
  FlushSvInfoFile();
  return 0;
}

}  // namespace zodadoz
