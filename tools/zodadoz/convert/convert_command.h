// `zodadoz convert`: every raw data file through the library, with the
// pre-filter, the host's choices and the output checks of the program.
#pragma once

#include "convert/convert_options.h"

namespace zodadoz::cli {

// Exit status: 0 when every file converted, 1 when any failed, 128 + the
// signal when the run was interrupted (in parallel jobs); throws
// UsageError for a command line that only turns out wrong once the
// directories are listed.
int RunConvert(const ConvertOptions& options);

}  // namespace zodadoz::cli
