// The options of the three subcommands, as the command line gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gps_calendar.h"
#include "raw_filter.h"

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
  bool quiet = false;
  unsigned jobs = 1;
  HeaderOverrides overrides;
  FilterOptions filter;
  std::vector<std::string> raw_files;  // files or directories
  bool help = false;
};

struct InfoOptions {
  std::string raw_file;
  bool json = false;
  std::string antenna_list;
  std::string receiver_list;
  bool help = false;
};

struct SimulateOptions {
  std::string output;
  GpsMillis duration = 2 * 3600 * 1000;
  GpsMillis interval = 1000;
  std::uint64_t seed = 1;
  std::optional<GpsMillis> start;
  bool help = false;
};

// Each throws UsageError for a command line it cannot accept.
ConvertOptions ParseConvertOptions(const std::vector<std::string>& arguments);
InfoOptions ParseInfoOptions(const std::vector<std::string>& arguments);
SimulateOptions ParseSimulateOptions(const std::vector<std::string>& arguments);

// The longest text the library's header fields hold.
inline constexpr std::size_t kMaxFieldText = 60;

}  // namespace zodadoz::cli
