// zodadoz: the program surveyors run to convert their receiver's raw data.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "command_options.h"
#include "convert_command.h"
#include "help_text.h"
#include "info_command.h"
#include "simulate_command.h"
#include "zodadoz/zodadoz.h"

namespace {

using namespace zodadoz::cli;

int PrintHelp(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return 0;
}

int Run(const std::string& command, const std::vector<std::string>& arguments) {
  if (command == "--help" || command == "-h" || command == "help") return PrintHelp(ProgramHelp());
  if (command == "--version") {
    std::printf("zodadoz %s (library %.2f)\n", ZODADOZ_PROGRAM_VERSION,
                static_cast<double>(ZODADOZgetVersion()));
    return 0;
  }
  if (command == "convert") {
    const ConvertOptions options = ParseConvertOptions(arguments);
    return options.help ? PrintHelp(ConvertHelp()) : RunConvert(options);
  }
  if (command == "info") {
    const InfoOptions options = ParseInfoOptions(arguments);
    return options.help ? PrintHelp(InfoHelp()) : RunInfo(options);
  }
  if (command == "simulate") {
    const SimulateOptions options = ParseSimulateOptions(arguments);
    return options.help ? PrintHelp(SimulateHelp()) : RunSimulate(options);
  }
  throw UsageError("unknown command '" + command + "'");
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc < 2) throw UsageError("no command given");
    return Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const UsageError& error) {
    std::fprintf(stderr, "zodadoz: %s (see 'zodadoz --help')\n", error.what());
    return 2;
  }
}
