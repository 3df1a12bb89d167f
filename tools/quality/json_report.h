// The quality check as JSON: every figure under a key that names its SI
// unit, in fixed, stable number formats; null where a figure cannot be
// computed.
#pragma once

#include <string>

#include "quality/session_quality.h"

namespace zodadoz::quality {

std::string FormatQualityJson(const SessionQuality& q);

}  // namespace zodadoz::quality
