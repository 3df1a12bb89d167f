// The program's help texts.
#pragma once

#include <string>

namespace zodadoz::cli {

// The whole help: every subcommand and every option.
std::string ProgramHelp();
std::string ConvertHelp();
std::string InfoHelp();
std::string SimulateHelp();

}  // namespace zodadoz::cli
