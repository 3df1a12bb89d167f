// The SV information report ("<name>.log"): an 80-column labelled header,
// then one line per epoch and per satellite.
#pragma once

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "site/list_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Writes "<output_directory><name>.log" from the records and the observation
// store of a decode (the records are the worker's own copies; the header
// notes the antenna offsets in `bestpos`). False when the file cannot be
// named or opened, or a write to it failed (each logged).
bool WriteSvInfoReport(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos,
                       const KTR_OBS_INFO& obs_info, const KTR_OBS* obs_store,
                       const char* dat_file_name, const char* output_directory,
                       const ListFiles& lists, const LogSink& log);

// The steps of WriteSvInfoReport.
bool OpenSvInfoFile(const KTR_SITE_INFO& site, const char* output_directory, OutputFile* file,
                    const LogSink& log);
void WriteSvInfoHeader(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos,
                       const KTR_OBS_INFO& obs_info, const char* dat_file_name,
                       const ListFiles& lists, OutputFile* file, const LogSink& log);
void WriteSvInfoBody(const KTR_OBS* obs_store, const KTR_SITE_INFO& site, OutputFile* file);

}  // namespace zodadoz
