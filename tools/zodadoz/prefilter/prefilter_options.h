// The pre-filter's options of the convert command: the time window, the
// decimation grid, the satellites left out and the dropping of damaged
// frames.
#pragma once

#include <CLI/CLI.hpp>

#include "prefilter/raw_filter.h"

namespace zodadoz::cli {

// Declares the options on `command` in their own group; the values land in
// `filter`.
void AddPrefilterOptions(CLI::App* command, FilterOptions* filter);

// The checks that need more than one option; throws UsageError.
void CheckPrefilterOptions(const FilterOptions& filter);

}  // namespace zodadoz::cli
