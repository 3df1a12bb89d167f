/*
 * Builds the filtered copy. Create maps the raw file, makes a private temporary folder, writes
 * what FilterRawData passes to its callback into a file with the raw file's name inside that
 * folder, and registers both folder and file for removal on interrupt. The destructor removes the
 * folder and releases those registrations.
 */
#include "prefilter/filtered_copy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/interrupt.h"
#include "common/mapped_file.h"

namespace zodadoz::cli {

FilteredCopy::~FilteredCopy() {
  // An empty folder_ means Create never got a folder, so there is nothing to remove or release.
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  ReleaseInterruptCleanup(path_slot_);
  ReleaseInterruptCleanup(folder_slot_);
}

bool FilteredCopy::Create(const std::string& raw_file, const FilterOptions& options,
                          FilterReport* report, std::string* error) {
  MappedFile input;
  if (!input.Open(raw_file, error)) {
    *error = "cannot read " + raw_file + ": " + *error;
    return false;
  }
  std::error_code code;
  std::string folder =
      (std::filesystem::temp_directory_path(code) / "zodadoz-filter-XXXXXX").string();
  // mkdtemp rewrites the XXXXXX in folder's buffer in place, which is why folder_ is only assigned
  // after it succeeds.
  if (code || mkdtemp(folder.data()) == nullptr) {
    *error = std::string("cannot create a temporary folder: ") + std::strerror(errno);
    return false;
  }
  // Set before any later step can fail, so the destructor still removes the folder when opening or
  // writing the copy fails.
  folder_ = folder;
  path_ = (std::filesystem::path(folder_) / std::filesystem::path(raw_file).filename()).string();
  // A conversion of a large file takes a while, and a copy left in the
  // temporary folder by an interrupt would be as large.
  folder_slot_ = RegisterInterruptCleanup(folder_);
  path_slot_ = RegisterInterruptCleanup(path_);
  std::FILE* out = std::fopen(path_.c_str(), "wb");
  if (out == nullptr) {
    *error = "cannot create " + path_ + ": " + std::strerror(errno);
    return false;
  }
  bool written = true;
  *report = FilterRawData(input.data(), input.size(), options,
                          [&](const std::uint8_t* bytes, std::size_t size) {
                            // After the first short write, the && skips every later fwrite; the
                            // failure is reported only once filtering is done.
                            written = written && std::fwrite(bytes, 1, size, out) == size;
                          });
  // fclose is checked too, because buffered bytes can still fail to reach the disk there.
  if (std::fclose(out) != 0 || !written) {
    *error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zodadoz::cli
