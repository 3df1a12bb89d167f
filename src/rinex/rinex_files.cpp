#include "rinex/rinex_files.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "interface/diagnostics.h"
#include "interface/library_context.h"
#include "rinex/navigation_file.h"
#include "rinex/observation_header.h"
#include "rinex/observation_records.h"
#include "site/output_names.h"

namespace zodadoz {

namespace {

struct RinexFile {
  const char* suffix;  // after the two-digit year
  std::FILE* LibraryContext::*file;
  const char* name_too_long;
  const char* open_failed;
  const char* created;
};

constexpr RinexFile kObservationFile{
    "o", &LibraryContext::rinex_obs_file,
    "Warning: file name too long (RINEX observation file: %s%s.%so)\n",
    "Warning: fopen (RINEX observation file: %s): %s\n", "created RINEX observation file: %s\n"};
constexpr RinexFile kNavigationFile{
    "n", &LibraryContext::rinex_nav_file,
    "Warning: file name too long (RINEX navigation file: %s%s.%sn)\n",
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
int OpenRinexFile(const RinexFile& rinex) {
  const KTR_SITE_INFO& site = g_context.site_info;
  const char* directory = g_context.output_directory != nullptr ? g_context.output_directory : "";
  char base[sizeof site.file_base_name];
  CopyField(SelectBaseName(site), sizeof base, base);
  char year[sizeof site.year_2digit];
  CopyField(site.year_2digit, sizeof year, year);
  char name[kFileNameBufferSize];
  // A name that does not fit is refused: a cut name would write elsewhere.
  if (!ComposeOutputFileName(name, sizeof name, directory, base, year, rinex.suffix)) {
    LogDiagnostic(kLogPrefix, rinex.name_too_long, directory, base, year);
    return -1;
  }
  std::FILE* file = std::fopen(name, "w");
  if (file == nullptr) {
    LogDiagnostic(kLogPrefix, rinex.open_failed, name, ErrorText());
    return -1;
  }
  g_context.*rinex.file = file;
  LogInformation(kLogPrefix, rinex.created, name);
  return 0;
}

// Text still buffered after the last record reaches the disk only when it is
// flushed; a full disk can show up only there.
void FlushRinexFile(std::FILE* file, bool* write_failed, const char* failure_message) {
  if (file == nullptr || std::fflush(file) == 0) return;
  *write_failed = true;
  LogDiagnostic(kLogPrefix, failure_message, ErrorText());
}

bool AnyWriteFailed() {
  FlushRinexFile(g_context.rinex_obs_file, &g_context.rinex_obs_write_failed,
                 "Warning: fflush (RINEX OBS file): %s\n");
  FlushRinexFile(g_context.rinex_nav_file, &g_context.rinex_nav_write_failed,
                 "Warning: fflush (RINEX NAV file): %s\n");
  return g_context.rinex_obs_write_failed || g_context.rinex_nav_write_failed;
}

}  // namespace

int OpenRinexFiles() {
  if (OpenRinexFile(kObservationFile) < 0) return -1;
  return OpenRinexFile(kNavigationFile);
}

int WriteRinexFiles(const KTR_OBS* obs_store, const KTR_EPH* eph_store) {
  if (OpenRinexFiles() < 0) return -1;
  if (WriteObservationHeader() < 0) return -1;
  if (WriteNavigationHeader() < 0) return -1;
  if (WriteObservationRecords(obs_store) < 0) return -1;
  if (WriteNavigationRecords(eph_store) < 0) return -1;
  // Failed writes do not stop the conversion, but it has not succeeded.
  return AnyWriteFailed() ? -1 : 0;
}

}  // namespace zodadoz
