#include "prefilter/filtered_copy.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/mapped_file.h"

namespace zodadoz::cli {

namespace {

// The copy being converted in this process, for removal when the program is
// interrupted: a conversion of a large file takes a while, and a copy left in
// the temporary folder would be as large.
char g_copy_path[4096];
char g_copy_folder[4096];

void RemoveCopyAndStop(int signal_number) {
  if (g_copy_path[0] != '\0') unlink(g_copy_path);
  if (g_copy_folder[0] != '\0') rmdir(g_copy_folder);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

void RememberCopy(const std::string& path, const std::string& folder) {
  if (path.size() >= sizeof g_copy_path || folder.size() >= sizeof g_copy_folder) return;
  std::memcpy(g_copy_folder, folder.c_str(), folder.size() + 1);
  std::memcpy(g_copy_path, path.c_str(), path.size() + 1);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(signal_number, RemoveCopyAndStop);
  }
}

void ForgetCopy() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, SIG_DFL);
  g_copy_path[0] = '\0';
  g_copy_folder[0] = '\0';
}

}  // namespace

FilteredCopy::~FilteredCopy() {
  if (folder_.empty()) return;
  ForgetCopy();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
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
  if (code || mkdtemp(folder.data()) == nullptr) {
    *error = std::string("cannot create a temporary folder: ") + std::strerror(errno);
    return false;
  }
  folder_ = folder;
  path_ = (std::filesystem::path(folder_) / std::filesystem::path(raw_file).filename()).string();
  RememberCopy(path_, folder_);
  std::FILE* out = std::fopen(path_.c_str(), "wb");
  if (out == nullptr) {
    *error = "cannot create " + path_ + ": " + std::strerror(errno);
    return false;
  }
  bool written = true;
  *report = FilterRawData(input.data(), input.size(), options,
                          [&](const std::uint8_t* bytes, std::size_t size) {
                            written = written && std::fwrite(bytes, 1, size, out) == size;
                          });
  if (std::fclose(out) != 0 || !written) {
    *error = "cannot write " + path_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace zodadoz::cli
