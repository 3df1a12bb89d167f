// The RINEX conversion driver: opens both files and writes headers and
// records.
#pragma once

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "site/list_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// The warnings of the two files.
inline constexpr OutputFileMessages kRinexObservationMessages{
    "Warning: vfprintf (RINEX OBS file): %s\n", "Warning: fflush (RINEX OBS file): %s\n"};
inline constexpr OutputFileMessages kRinexNavigationMessages{
    "Warning: vfprintf (RINEX NAV file): %s\n", "Warning: fflush (RINEX NAV file): %s\n"};

// Writes "<output_directory><name>.<yy>o" and ".<yy>n" from the records and
// stores of a decode (the records are the worker's own copies, which the
// observation header completes). False at the first step that failed, or
// when any write to either file failed (each logged).
bool WriteRinexFiles(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos, const KTR_IONUTC& ionutc,
                     KTR_OBS_INFO* obs_info, const KTR_OBS* obs_store, const KTR_EPH* eph_store,
                     const char* output_directory, const ListFiles& lists, const LogSink& log);

// Creates (or empties) both files, the observation file first, with a
// notice for each. False at the first that cannot be named or opened
// (logged).
bool OpenRinexFiles(const KTR_SITE_INFO& site, const char* output_directory,
                    OutputFile* observations, OutputFile* navigation, const LogSink& log);

}  // namespace zodadoz
