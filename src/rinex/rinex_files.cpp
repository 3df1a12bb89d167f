#include "rinex/rinex_files.h"

#include <cstddef>
#include <cstring>

#include "rinex/navigation_file.h"
#include "rinex/observation_header.h"
#include "rinex/observation_records.h"
#include "site/output_names.h"

namespace zodadoz {

namespace {

struct RinexFile {
  const char* suffix;  // after the two-digit year
  const char* name_too_long;
  const char* open_failed;
  const char* created;
};

constexpr RinexFile kObservationFile{
    "o", "Warning: file name too long (RINEX observation file: %s%s.%so)\n",
    "Warning: fopen (RINEX observation file: %s): %s\n", "created RINEX observation file: %s\n"};
constexpr RinexFile kNavigationFile{
    "n", "Warning: file name too long (RINEX navigation file: %s%s.%sn)\n",
    "Warning: fopen (RINEX navigation file: %s): %s\n", "created RINEX navigation file: %s\n"};

// A zero-terminated copy of a text field of the site record, which the host
// may have filled to the last byte; `copy` holds `size` bytes, as the field.
void CopyField(const char* field, std::size_t size, char* copy) {
  std::size_t length = 0;
  while (length + 1 < size && field[length] != '\0') ++length;
  std::memcpy(copy, field, length);
  copy[length] = '\0';
}

// Opens one of the two files, creating or truncating it.
bool OpenRinexFile(const RinexFile& rinex, const KTR_SITE_INFO& site, const char* output_directory,
                   OutputFile* file, const LogSink& log) {
  const char* directory = output_directory != nullptr ? output_directory : "";
  char base[sizeof site.file_base_name];
  CopyField(SelectBaseName(site), sizeof base, base);
  char year[sizeof site.year_2digit];
  CopyField(site.year_2digit, sizeof year, year);
  char name[kFileNameBufferSize];
  // A name that does not fit is refused: a cut name would write elsewhere.
  if (!ComposeOutputFileName(name, sizeof name, directory, base, year, rinex.suffix)) {
    LogDiagnostic(log, rinex.name_too_long, directory, base, year);
    return false;
  }
  if (!file->Open(name)) {
    LogDiagnostic(log, rinex.open_failed, name, ErrorText().c_str());
    return false;
  }
  LogInformation(log, rinex.created, name);
  return true;
}

}  // namespace

bool OpenRinexFiles(const KTR_SITE_INFO& site, const char* output_directory,
                    OutputFile* observations, OutputFile* navigation, const LogSink& log) {
  return OpenRinexFile(kObservationFile, site, output_directory, observations, log) &&
         OpenRinexFile(kNavigationFile, site, output_directory, navigation, log);
}

bool WriteRinexFiles(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos, const KTR_IONUTC& ionutc,
                     KTR_OBS_INFO* obs_info, const KTR_OBS* obs_store, const KTR_EPH* eph_store,
                     const char* output_directory, const ListFiles& lists, const LogSink& log) {
  OutputFile observations(kRinexObservationMessages, log);
  OutputFile navigation(kRinexNavigationMessages, log);
  if (!OpenRinexFiles(site, output_directory, &observations, &navigation, log)) return false;
  if (!WriteObservationHeader(site, bestpos, obs_info, lists, &observations, log)) return false;
  WriteNavigationHeader(site, ionutc, &navigation, log);
  WriteObservationRecords(obs_store, site, *bestpos, &observations);
  WriteNavigationRecords(eph_store, &navigation);
  // Failed writes do not stop the conversion, but it has not succeeded.
  const bool observations_written = observations.Flush();
  const bool navigation_written = navigation.Flush();
  return observations_written && navigation_written;
}

}  // namespace zodadoz
