// The quality check of a decoded session as the commands make it, and its
// documents written to a file: `qc` prints or writes them, `convert --qc`
// writes them beside the RINEX files.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "host_session/host_session.h"
#include "quality/session_quality.h"

namespace zodadoz::cli {

// The figures of `session`, seen above `mask_deg` (none: the mask the
// receiver recorded, else 10°) from `position` (ECEF, m; none: the file's
// approximate position, else the first single-point fix).
quality::SessionQuality CheckDecodedSession(const host::HostSession& session,
                                            const std::optional<double>& mask_deg,
                                            const std::optional<std::array<double, 3>>& position);

// The name of the page and of the JSON of the raw file `NAME.dat` (given as
// the base name of its outputs, folder included).
std::string QualityPagePath(const std::string& base);
std::string QualityJsonPath(const std::string& base);

// Writes `text` to `path` (a staged file); false with `error` set to the
// system's reason.
bool WriteQualityDocument(const std::string& path, const std::string& text, std::string* error);

}  // namespace zodadoz::cli
