// `zodadoz info`: decodes a raw data file and prints what it holds.
#pragma once

#include "info/info_options.h"

namespace zodadoz::cli {

// Exit status: 0, or 1 when the library cannot decode the file.
int RunInfo(const InfoOptions& options);

}  // namespace zodadoz::cli
