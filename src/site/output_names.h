// Naming of output files, shared by the RINEX files and the report.
#pragma once

#include <cstddef>

#include "zodadoz/zodadoz.h"

namespace zodadoz {

// The part of a path after its last "/" or "\\" (the whole path when it has
// neither): hosts of either kind name files with their own separator.
const char* FileNamePart(const char* path);

// The base name chosen by file_name_mode: 2 user_file_name, 1
// rinex_short_name, any other value file_base_name.
const char* SelectBaseName(const KTR_SITE_INFO& site);

// "%s%s.%s%s" of directory, base name, extension and suffix into `name`
// (a null directory counts as empty). The base name is read for at most 60
// characters and the extension for at most 3, since both come from record
// fields the host carried. False, with `name` emptied, when the result would
// not fit in `size` bytes: a name is refused, never cut.
bool ComposeOutputFileName(char* name, std::size_t size, const char* directory, const char* base,
                           const char* extension, const char* suffix);

}  // namespace zodadoz
