/*
 * Declares the simulate subcommand with CLI11. Hours and seconds are turned into milliseconds by
 * transforms before their range checks run, and the seed and start are checked or converted as
 * they are parsed. A callback then rejects unknown options, stray arguments and a missing output
 * file with worded usage errors.
 */
#include "simulate/simulate_options.h"

#include <cmath>
#include <cstdlib>

#include "common/command_checks.h"
#include "common/option_values.h"
#include "common/usage_error.h"

namespace zodadoz::cli {

namespace {

// Transform: more than 0 and at most a week of hours; hands on milliseconds.
CLI::Validator SurveyHours() {
  return MakeValidator([](std::string& text) -> std::string {
    std::string error = Number()(text);
    if (!error.empty()) return error;
    const double hours = std::strtod(text.c_str(), nullptr);
    if (hours <= 0.0 || hours > 168.0) return "expected more than 0 and at most 168 hours";
    // Hours become whole milliseconds, and zero or negative hours are refused above. For example,
    // 1.5 gives 5400000, and the 168-hour ceiling gives 604800000.
    text = std::to_string(std::llround(hours * 3600.0 * 1000.0));
    return "";
  });
}

// The interval in milliseconds (after SecondsAsMillis) the receiver can log.
CLI::Validator LoggingInterval() {
  return MakeValidator([](std::string& millis) -> std::string {
    // This check runs after SecondsAsMillis, so the text is already milliseconds. For example,
    // 0.05 s becomes 50 and is accepted, 0.01 s becomes 10 and is refused, and the top is one
    // hour.
    const long long value = std::strtoll(millis.c_str(), nullptr, 10);
    return value < 50 || value > 3600 * 1000 ? "expected 0.05 to 3600 seconds" : "";
  });
}

}  // namespace

CLI::App* AddSimulateCommand(CLI::App* program, SimulateOptions* o) {
  CLI::App* command = program->add_subcommand(
      "simulate",
      "Writes a simulated raw data file of a dual-frequency receiver on a survey point, and "
      "beside it the matching antenna.lst and receiver.lst.");
  // Not marked required for CLI11: the check below words the message.
  command->add_option("-o,--output", o->output, "the raw data file to write (required)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("FILE");
  command->add_option("--hours", o->duration, "length of the survey in hours (default 2)")
      ->transform(SurveyHours())
      ->type_name("H");
  command->add_option("--interval", o->interval, "observation interval in seconds (default 1)")
      ->transform(SecondsAsMillis())
      ->check(LoggingInterval())
      ->type_name("S");
  command
      ->add_option("--seed", o->seed,
                   "seed of the simulation (default 1); the same seed gives the same file")
      ->check(WholeNumber(0, UINT64_MAX))
      ->type_name("N");
  // Left empty when --start is absent, so RunSimulate falls back to the simulator's default start.
  AddOptional(command, "--start", &o->start,
              "GPS time of the first epoch (default 2026-03-01T00:00:00)")
      ->transform(GpsTime())
      ->type_name("TIME");
  // Runs after parsing and keeps the pointer o, so the options must outlive the parse.
  command->callback([command, o] {
    CheckNoUnknownOption(*command);
    if (const std::optional<std::string> operand = FirstStrayArgument(*command)) {
      throw UsageError("simulate: unexpected argument '" + *operand + "' (use -o FILE)");
    }
    if (o->output.empty()) {
      throw UsageError("simulate: name the raw data file to write with -o FILE");
    }
  });
  return command;
}

}  // namespace zodadoz::cli
