/*
 * Expands convert operands into raw files and names the per-file logs. Anything that is not a
 * directory, even a path that does not exist, passes through unchanged. A directory gives its
 * *.dat files, sorted by name per directory, plus an error line when it cannot be listed or holds
 * none.
 */
#include "common/input_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zodadoz::cli {

namespace {

bool HasDatExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".dat";
}

}  // namespace

ExpandedInputs ExpandRawFiles(const std::vector<std::string>& operands) {
  namespace fs = std::filesystem;
  ExpandedInputs inputs;
  for (const std::string& operand : operands) {
    std::error_code error;
    if (!fs::is_directory(operand, error)) {
      inputs.files.push_back(operand);
      continue;
    }
    std::vector<std::string> found;
    // A listing error ends the loop, but the files found before it are still added below.
    for (fs::directory_iterator it(operand, error), end; !error && it != end; it.increment(error)) {
      if (it->is_regular_file(error) && HasDatExtension(it->path())) {
        found.push_back(it->path().string());
      }
    }
    if (error) {
      inputs.errors.push_back(operand + ": cannot list the directory: " + error.message());
    } else if (found.empty()) {
      inputs.errors.push_back(operand + ": no raw data files (*.dat) in this directory");
    }
    std::sort(found.begin(), found.end());
    inputs.files.insert(inputs.files.end(), found.begin(), found.end());
  }
  return inputs;
}

std::string LogFileFor(const std::string& log_file, const std::string& raw_file,
                       std::size_t file_count) {
  // With one raw file, or none, the log path is used as given.
  if (file_count <= 1) return log_file;
  const std::filesystem::path log(log_file);
  const std::string stem = std::filesystem::path(raw_file).stem().string();
  return (log.parent_path() / (log.stem().string() + "." + stem + log.extension().string()))
      .string();
}

}  // namespace zodadoz::cli
