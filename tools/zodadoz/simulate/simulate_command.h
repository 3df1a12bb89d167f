// `zodadoz simulate`: writes a simulated raw data file and its list files.
#pragma once

#include "simulate/simulate_options.h"

namespace zodadoz::cli {

// Exit status: 0, or 1 when a file cannot be written.
int RunSimulate(const SimulateOptions& options);

}  // namespace zodadoz::cli
