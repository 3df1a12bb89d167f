// What the fuzz targets share: per-process scratch paths, the names of a
// host session and the step that lets mutated frames reach the decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host_session/host_session.h"

namespace zodadoz::fuzz {

// A path under the temporary directory, unique to this process; whatever is
// there is removed when the process exits normally.
std::string ScratchPath(const char* name);

// The names a fuzz run gives the workers: the bundled list files and a log
// that goes nowhere.
host::SessionFiles FuzzSessionFiles(const std::string& raw, const std::string& output_directory);

// Removes everything inside the directory, keeping the directory.
void EmptyDirectory(const std::string& path);

// Writes the bytes to `path` (replacing it); false when that failed.
bool WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size);

// A mutated frame almost never carries a matching CRC, so nearly every input
// would stop at the synchroniser. Unless the lowest bit of the first byte
// (inside the leading block, which the library keeps as text) is set, every
// complete frame after the leading block gets its CRC recomputed, as the
// receiver would have written it; the set bit keeps the CRCs as they came,
// so the refusal paths stay reachable too.
std::vector<std::uint8_t> SealFrames(const std::uint8_t* data, std::size_t size);

}  // namespace zodadoz::fuzz
