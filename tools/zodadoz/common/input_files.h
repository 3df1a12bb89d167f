// The raw data files a convert command names: files as given, directories
// as the *.dat files in them; and the log file of each when there are many.
#pragma once

#include <string>
#include <vector>

namespace zodadoz::cli {

struct ExpandedInputs {
  std::vector<std::string> files;
  std::vector<std::string> errors;  // one line each, for standard error
};

// A directory gives its regular files ending in ".dat" (any case), sorted.
ExpandedInputs ExpandRawFiles(const std::vector<std::string>& operands);

// The log file for `raw_file`: `log_file` itself for a single raw file, else
// `log_file` with the raw file's stem before its extension ("run.log" and
// "site01.dat" give "run.site01.log").
std::string LogFileFor(const std::string& log_file, const std::string& raw_file,
                       std::size_t file_count);

}  // namespace zodadoz::cli
