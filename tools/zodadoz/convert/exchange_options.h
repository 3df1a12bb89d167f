// The options of the exchange formats: RINEX 3.04 with long names, Compact
// RINEX and gzip, daily and hourly files. Declared once here and added to the
// convert command.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace zodadoz::cli {

enum class SplitMode { kNone, kDay, kHour };

struct ExchangeOptions {
  int rinex_version = 2;
  int monument = 0;
  int receiver_number = 0;
  std::string country = "XXX";
  bool hatanaka = false;
  bool gzip = false;
  SplitMode split = SplitMode::kNone;

  // Whether the program writes the RINEX files itself (or passes the
  // library's on) rather than letting the library write them in place.
  bool Active() const {
    return rinex_version == 3 || hatanaka || gzip || split != SplitMode::kNone;
  }
};

void AddExchangeOptions(CLI::App* command, ExchangeOptions* options);

// Throws UsageError for options that only RINEX 3 takes given without it,
// and for RINEX 2 sets split without the station-day names
// (`rinex_names`), whose session character tells the hours apart.
void CheckExchangeOptions(const CLI::App& command, const ExchangeOptions& options,
                          bool rinex_names);

}  // namespace zodadoz::cli
