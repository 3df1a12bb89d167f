// The quality check as a summary that fits one terminal screen.
#pragma once

#include <string>

#include "quality/session_quality.h"

namespace zodadoz::quality {

// `name`: the raw data file, as the surveyor named it.
std::string FormatQualitySummary(const std::string& name, const SessionQuality& q);

}  // namespace zodadoz::quality
