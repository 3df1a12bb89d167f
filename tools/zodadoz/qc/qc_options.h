// The qc command's options.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "prefilter/raw_filter.h"

namespace zodadoz::cli {

struct QcOptions {
  std::vector<std::string> raw_files;
  std::optional<double> mask_deg;                 // none: the receiver's mask, else 10°
  std::optional<std::array<double, 3>> position;  // ECEF, m; none: the header's
  bool json = false;
  std::optional<std::string> html;      // the page; a folder when there are several files
  bool force = false;                   // replace an existing page
  std::optional<std::string> log_file;  // the library's messages; none: shown only on failure
  std::string antenna_list;             // empty: the bundled list
  std::string receiver_list;            // empty: the bundled list
  FilterOptions filter;
  bool quiet = false;
};

// Declares the qc command on `program`; its values land in `options`.
CLI::App* AddQcCommand(CLI::App* program, QcOptions* options);

// "X,Y,Z" in metres; none when the text is not three finite numbers.
std::optional<std::array<double, 3>> ParsePosition(const std::string& text);

}  // namespace zodadoz::cli
