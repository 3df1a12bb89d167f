#include "command_line.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <regex>

#include "common/usage_error.h"
#include "help_formatter.h"

namespace zodadoz::cli {

namespace {

constexpr const char* kDescription =
    "zodadoz converts the raw data file of a GPS survey receiver into RINEX 2.10 observation "
    "(.YYo) and navigation (.YYn) files and an SV information report (.log).";

// The program's words for the two mistakes CLI11 itself finds in a command
// line: an option without its value, and a value given to a flag.
std::string ProgramWording(const CLI::ParseError& error) {
  static const std::regex kMissingValue("(\\S+): [0-9]+ required .* missing");
  static const std::regex kFlagValue("(\\S+) was given a disallowed flag override");
  std::string text = error.what();
  std::smatch match;
  if (std::regex_match(text, match, kMissingValue)) {
    return "option '" + match[1].str() + "' needs a value";
  }
  if (std::regex_match(text, match, kFlagValue)) {
    return "option '--" + match[1].str() + "' takes no value";
  }
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  CLI::App program(kDescription, "zodadoz");
  program.formatter(std::make_shared<HelpFormatter>());
  program.set_help_flag("-h,--help", "show this help");
  // As with most programs, an option given twice takes its last value.
  program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // A flag takes no value ("--doppler=yes" is refused).
  program.option_defaults()->disable_flag_override();
  // Arguments that are no option of a command reach the command's checks,
  // which word the message; one command per run, so that an operand named
  // like a command is an operand.
  program.allow_extras();
  program.require_subcommand(0, 1);
  bool version = false;
  const CLI::Option* version_flag =
      program.add_flag("--version", version, "print the program's and the library's version");
  CLI::App* convert = AddConvertCommand(&program, &line.convert);
  CLI::App* info = AddInfoCommand(&program, &line.info);
  CLI::App* simulate = AddSimulateCommand(&program, &line.simulate);
  CLI::App* qc = AddQcCommand(&program, &line.qc);
  program.footer(convert->get_footer());

  // The command comes first; only the program's own options may stand in
  // its place.
  if (!arguments.empty() && arguments.front() == "help") {
    line.help = program.help();
    return line;
  }
  if (arguments.empty()) throw UsageError("no command given");
  const std::string& first = arguments.front();
  const bool known = convert->check_name(first) || info->check_name(first) ||
                     simulate->check_name(first) || qc->check_name(first) ||
                     version_flag->check_name(first) || program.get_help_ptr()->check_name(first);
  if (!known) {
    throw UsageError("unknown command '" + first + "'");
  }
  try {
    program.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
  } catch (const CLI::CallForHelp&) {
    const std::vector<CLI::App*> chosen = program.get_subcommands();
    line.help = chosen.empty() ? program.help() : chosen.front()->help();
    return line;
  } catch (const CLI::ParseError& error) {
    throw UsageError(ProgramWording(error));
  }
  if (version) {
    line.command = Command::kVersion;
  } else if (convert->parsed()) {
    line.command = Command::kConvert;
  } else if (info->parsed()) {
    line.command = Command::kInfo;
  } else if (simulate->parsed()) {
    line.command = Command::kSimulate;
  } else if (qc->parsed()) {
    line.command = Command::kQc;
  } else {
    throw UsageError("no command given");
  }
  return line;
}

}  // namespace zodadoz::cli
