/*
 * Finds a bundled list file, first in the data subfolder two levels above the running executable,
 * as /proc/self/exe names it, then in the source data folder. When neither holds a regular file,
 * it returns the installed path anyway.
 */
#include "common/data_paths.h"

#include <filesystem>
#include <system_error>

namespace zodadoz::cli {

std::string BundledListFile(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  const fs::path installed =
      program.parent_path().parent_path() / ZODADOZ_INSTALL_DATA_SUBDIR / name;
  if (!error && fs::is_regular_file(installed, error)) return installed.string();
  const fs::path source = fs::path(ZODADOZ_SOURCE_DATA_DIR) / name;
  if (fs::is_regular_file(source, error)) return source.string();
  return installed.string();
}

}  // namespace zodadoz::cli
