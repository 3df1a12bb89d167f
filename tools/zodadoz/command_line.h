// The program's command line, read by CLI11: the commands, each
// declared in its own folder, and the program's --help and --version.
#pragma once

#include <string>
#include <vector>

#include "convert/convert_options.h"
#include "info/info_options.h"
#include "qc/qc_options.h"
#include "simulate/simulate_options.h"

namespace zodadoz::cli {

enum class Command { kHelp, kVersion, kConvert, kInfo, kSimulate, kQc };

struct CommandLine {
  Command command = Command::kHelp;
  std::string help;  // the text to print for kHelp
  ConvertOptions convert;
  InfoOptions info;
  SimulateOptions simulate;
  QcOptions qc;
};

// The arguments after the program's name. Throws UsageError for a command
// line the program cannot carry out.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace zodadoz::cli
