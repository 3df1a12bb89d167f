#include "site/output_names.h"

#include <cstdio>

namespace zodadoz {

namespace {

// The base name is a 61-byte record field and the extension at most the
// three characters of "log" or of year_2digit: both come back from the host,
// so no more than that is ever read from them.
constexpr int kMaxBaseLength = 60;
constexpr int kMaxExtensionLength = 3;

}  // namespace

const char* FileNamePart(const char* path) {
  const char* part = path;
  for (const char* cursor = path; *cursor != '\0'; ++cursor) {
    if (*cursor == '/' || *cursor == '\\') part = cursor + 1;
  }
  return part;
}

const char* SelectBaseName(const KTR_SITE_INFO& site) {
  switch (site.file_name_mode) {
    case 2:
      return site.user_file_name;
    case 1:
      return site.rinex_short_name;
    default:
      return site.file_base_name;
  }
}

bool ComposeOutputFileName(char* name, std::size_t size, const char* directory, const char* base,
                           const char* extension, const char* suffix) {
  if (size == 0) return false;
  const int length =
      std::snprintf(name, size, "%s%.*s.%.*s%s", directory != nullptr ? directory : "",
                    kMaxBaseLength, base != nullptr ? base : "", kMaxExtensionLength,
                    extension != nullptr ? extension : "", suffix != nullptr ? suffix : "");
  if (length < 0 || static_cast<std::size_t>(length) >= size) {
    name[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace zodadoz
