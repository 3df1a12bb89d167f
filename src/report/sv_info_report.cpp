/*
 * Writes the SV information report in three steps: name and open the file, write the header from
 * the records, then write the per-epoch body from the observation store. The OutputFile carries
 * its own write and flush warnings, so each failed write is logged where it happens and the report
 * continues. The caller gets the result of the final Flush.
 */
#include "report/sv_info_report.h"

#include <string>

#include "report/record_text.h"
#include "site/output_names.h"

namespace zodadoz {

namespace {

constexpr char kReportExtension[] = "log";

constexpr OutputFileMessages kReportMessages{"Warning: vfprintf (SV REPORT file): %s\n",
                                             "Warning: fflush (SV REPORT file): %s\n"};

}  // namespace

// A null directory is treated as empty. The base name comes from SelectBaseName on the site record
// and is read only up to its 60-character field. A name longer than the buffer is refused and
// logged, not truncated.
bool OpenSvInfoFile(const KTR_SITE_INFO& site, const char* output_directory, OutputFile* file,
                    const LogSink& log) {
  const char* directory = output_directory != nullptr ? output_directory : "";
  const std::string base(RecordText(SelectBaseName(site)));
  char name[kFileNameBufferSize];
  // A name that does not fit is refused: a cut name would write elsewhere.
  if (!ComposeOutputFileName(name, sizeof name, directory, base.c_str(), kReportExtension, "")) {
    LogDiagnostic(log, "Warning: file name too long (SV Info file: %s%s.%s)\n", directory,
                  base.c_str(), kReportExtension);
    return false;
  }
  if (!file->Open(name)) {
    LogDiagnostic(log, "Warning: fopen for SV Info file (%s): %s\n", name, ErrorText().c_str());
    return false;
  }
  LogInformation(log, "created SV Info file: %s\n", name);
  return true;
}

bool WriteSvInfoReport(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos,
                       const KTR_OBS_INFO& obs_info, const KTR_OBS* obs_store,
                       const char* dat_file_name, const char* output_directory,
                       const ListFiles& lists, const LogSink& log) {
  OutputFile file(kReportMessages, log);
  if (!OpenSvInfoFile(site, output_directory, &file, log)) return false;
  WriteSvInfoHeader(site, bestpos, obs_info, dat_file_name, lists, &file, log);
  WriteSvInfoBody(obs_store, site, &file);
  // A failed write has been logged where it happened; the report went on.
  return file.Flush();
}

}  // namespace zodadoz
