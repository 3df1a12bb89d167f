// The info command's options.
#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace zodadoz::cli {

struct InfoOptions {
  std::string raw_file;
  bool json = false;
  std::string antenna_list;   // empty: the bundled list
  std::string receiver_list;  // empty: the bundled list
  bool skip_corrupt = false;  // decode a copy without the damaged frames
  bool quiet = false;         // the library's errors only
};

// Declares the info command on `program`; its values land in `options`.
CLI::App* AddInfoCommand(CLI::App* program, InfoOptions* options);

}  // namespace zodadoz::cli
