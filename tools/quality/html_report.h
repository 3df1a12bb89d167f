// The quality check as one self-contained HTML page: the summary table and
// plots drawn as inline SVG with inline CSS, nothing fetched from anywhere,
// readable offline and printable.
#pragma once

#include <string>

#include "quality/session_quality.h"

namespace zodadoz::quality {

std::string FormatQualityPage(const std::string& name, const SessionQuality& q);

}  // namespace zodadoz::quality
