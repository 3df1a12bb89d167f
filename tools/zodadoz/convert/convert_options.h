// The convert command's options, each declared once with its help text.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "convert/exchange_options.h"
#include "prefilter/raw_filter.h"

namespace zodadoz::cli {

// Which base name the output files take.
enum class NameMode { kRaw, kRinex, kUser };

// Header facts the surveyor corrects before the files are written.
struct HeaderOverrides {
  std::optional<std::string> marker_name;
  std::optional<std::string> marker_number;
  std::optional<std::string> observer;
  std::optional<std::string> agency;
  std::optional<double> antenna_height;
};

struct ConvertOptions {
  std::string output_directory = ".";
  NameMode name_mode = NameMode::kRaw;
  std::string user_name;
  std::optional<std::string> run_by;
  bool doppler = false;
  bool apply_clock_offset = false;
  std::string antenna_list;   // empty: the bundled list
  std::string receiver_list;  // empty: the bundled list
  std::optional<std::string> log_file;
  bool write_rinex = true;
  bool write_report = true;
  bool write_quality = false;  // NAME.qc.html and NAME.qc.json
  bool force = false;          // replace existing output files
  bool quiet = false;
  unsigned jobs = 1;
  HeaderOverrides overrides;
  FilterOptions filter;
  ExchangeOptions exchange;
  std::vector<std::string> raw_files;  // files or directories
};

// Declares the convert command on `program`; its values land in `options`
// and its checks run once the command line is read.
CLI::App* AddConvertCommand(CLI::App* program, ConvertOptions* options);

}  // namespace zodadoz::cli
