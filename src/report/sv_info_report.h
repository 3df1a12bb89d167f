// The SV information report ("<name>.log").
#pragma once

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// 0, or -1 when the report file cannot be opened.
int WriteSvInfoReport(const KTR_OBS* obs_store);
int OpenSvInfoFile();
int WriteSvInfoHeader();
int WriteSvInfoBody(const KTR_OBS* obs_store);

}  // namespace zodadoz
