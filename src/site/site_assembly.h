// Assembly of the header facts into KTR_SITE_INFO at the end of a decode.
#pragma once

#include "base/diagnostics.h"
#include "decoding/messages.h"
#include "site/list_file.h"
#include "zodadoz/zodadoz.h"

namespace zodadoz {

// Fills `site` from the decoded messages, the observation summary, the list
// files and the raw data file's name. Completes `bestpos` (session id,
// elevation mask, wavelength factors, observation types) and `obs_info` (the
// receiver's own sampling interval). False, with an error and `site`
// untouched, when the file had no RANGECMP or no RAWEPHEM.
bool AssembleSiteInfo(const DecodedMessages& messages, const ListFiles& lists,
                      const char* dat_file_name, KTR_OBS_INFO* obs_info, KTR_BESTPOS* bestpos,
                      KTR_SITE_INFO* site, const LogSink& log);

// Fills file_base_name, rinex_short_name and year_2digit.
void BuildFileNames(int week, double seconds, const char* station, const char* dat_file_name,
                    KTR_SITE_INFO* site);

void GeodeticToEcef(double semi_major_axis, double inverse_flattening, double latitude,
                    double longitude, double height, double* x, double* y, double* z);

}  // namespace zodadoz
