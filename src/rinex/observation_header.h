// The header of the RINEX 2.10 observation file.
#pragma once

#include "base/diagnostics.h"
#include "base/output_file.h"
#include "site/list_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Writes the header from the site facts, the observation summary and the
// official names of the list files, warning about every fact it expects and
// lacks. Notes the antenna offsets and the number of written types in
// `bestpos`; without an observation summary, takes the first week from the
// site facts into `obs_info`. False, with an error, when no GPS week is
// known (the header then ends before the time lines).
bool WriteObservationHeader(const KTR_SITE_INFO& site, KTR_BESTPOS* bestpos, KTR_OBS_INFO* obs_info,
                            const ListFiles& lists, OutputFile* file, const LogSink& log);

}  // namespace zodadoz
