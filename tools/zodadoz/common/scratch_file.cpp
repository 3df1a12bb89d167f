/*
 * Creates an empty temporary file with mkstemp, closes its descriptor and registers the path for
 * removal on interrupt, with signals held throughout. On failure path_ stays empty and nothing is
 * registered, so the destructor does nothing.
 */
#include "common/scratch_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/interrupt.h"

namespace zodadoz::cli {

ScratchFile::ScratchFile(const std::string& label) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("zodadoz-" + label + "-XXXXXX")).string();
  InterruptsHeld held;
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return;
  close(fd);
  path_ = pattern;
  slot_ = RegisterInterruptCleanup(path_);
}

ScratchFile::~ScratchFile() {
  if (path_.empty()) return;
  std::remove(path_.c_str());
  ReleaseInterruptCleanup(slot_);
}

}  // namespace zodadoz::cli
