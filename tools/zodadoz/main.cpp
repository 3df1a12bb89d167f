// zodadoz: the program surveyors run to convert their receiver's raw data.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command_line.h"
#include "common/usage_error.h"
#include "convert/convert_command.h"
#include "info/info_command.h"
#include "qc/qc_command.h"
#include "simulate/simulate_command.h"
#include "zodadoz/zodadoz.h"

namespace {

using namespace zodadoz::cli;

int Run(const CommandLine& line) {
  switch (line.command) {
    case Command::kHelp:
      std::fputs(line.help.c_str(), stdout);
      return 0;
    case Command::kVersion:
      std::printf("zodadoz %s (library %.2f)\n", ZODADOZ_PROGRAM_VERSION,
                  static_cast<double>(ZODADOZgetVersion()));
      return 0;
    case Command::kConvert:
      return RunConvert(line.convert);
    case Command::kInfo:
      return RunInfo(line.info);
    case Command::kSimulate:
      return RunSimulate(line.simulate);
    case Command::kQc:
      return RunQc(line.qc);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const int status = Run(ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)));
    // What could not be written to standard output (a full disk, a closed
    // pipe) is a failure like any other.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "zodadoz: error: cannot write to standard output: %s\n",
                   std::strerror(errno));
      return status == 0 ? 1 : status;
    }
    return status;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "zodadoz: %s (see 'zodadoz --help')\n", error.what());
    return 2;
  }
}
