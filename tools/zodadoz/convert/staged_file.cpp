/*
 * Stages an output under a hidden name beside its final path, ".name.partial-" and the process id,
 * so the rename in Commit stays within one folder. The destructor removes the temporary file
 * unless Commit succeeded.
 */
#include "convert/staged_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zodadoz::cli {

StagedFile::StagedFile(std::string final_path) : final_path_(std::move(final_path)) {
  const std::filesystem::path path(final_path_);
  temporary_path_ = (path.parent_path() /
                     ("." + path.filename().string() + ".partial-" + std::to_string(getpid())))
                        .string();
}

StagedFile::~StagedFile() {
  if (!committed_) std::remove(temporary_path_.c_str());
}

bool StagedFile::Commit(std::string* error) {
  // On POSIX, rename replaces an existing final file in one step.
  if (std::rename(temporary_path_.c_str(), final_path_.c_str()) != 0) {
    *error =
        "cannot rename " + temporary_path_ + " to " + final_path_ + ": " + std::strerror(errno);
    return false;
  }
  committed_ = true;
  return true;
}

}  // namespace zodadoz::cli
