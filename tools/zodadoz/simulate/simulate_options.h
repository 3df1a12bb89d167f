// The simulate command's options.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::cli {

struct SimulateOptions {
  std::string output;
  calendar::GpsMillis duration = 2 * 3600 * 1000;
  calendar::GpsMillis interval = 1000;
  std::uint64_t seed = 1;
  std::optional<calendar::GpsMillis> start;
};

// Declares the simulate command on `program`; its values land in `options`.
CLI::App* AddSimulateCommand(CLI::App* program, SimulateOptions* options);

}  // namespace zodadoz::cli
