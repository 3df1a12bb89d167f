// `zodadoz qc`: decodes each raw data file through the library and checks
// the session's quality from the stores and ephemerides it filled.
#pragma once

#include "qc/qc_options.h"

namespace zodadoz::cli {

// Exit status: 0, or 1 when any file could not be decoded or its page not
// written.
int RunQc(const QcOptions& options);

}  // namespace zodadoz::cli
