#include "convert/convert_options.h"

#include <cmath>
#include <cstdlib>

#include "common/command_checks.h"
#include "common/option_values.h"
#include "common/usage_error.h"
#include "prefilter/prefilter_options.h"

namespace zodadoz::cli {

namespace {

constexpr const char* kOutput = "Output";
constexpr const char* kHeader = "Header corrections (replace what the receiver recorded)";
constexpr const char* kFiles = "Files and messages";

// The antenna height the header field can hold, either sign.
constexpr double kMaxAntennaHeight = 30000000.0;

// "raw" and "rinex" choose a library name; any other text is the name.
void SetName(const std::string& name, ConvertOptions* options) {
  if (name == "raw") {
    options->name_mode = NameMode::kRaw;
  } else if (name == "rinex") {
    options->name_mode = NameMode::kRinex;
  } else {
    options->name_mode = NameMode::kUser;
    options->user_name = name;
  }
}

CLI::Validator OutputName() {
  return MakeValidator([](std::string& name) -> std::string {
    if (name == "raw" || name == "rinex") return "";
    std::string error = TextOfLength(kMaxFieldText)(name);
    if (error.empty() && name.find('/') != std::string::npos) {
      error = "a name, not a path: use --output-dir for the folder";
    }
    return error;
  });
}

CLI::Validator AntennaHeight() {
  return MakeValidator([](std::string& text) -> std::string {
    std::string error = Number()(text);
    if (error.empty() && std::fabs(std::strtod(text.c_str(), nullptr)) > kMaxAntennaHeight) {
      error = "the height must lie within +-30000000 m";
    }
    return error;
  });
}

CLI::Option* AddHeaderText(CLI::App* command, const std::string& name,
                           std::optional<std::string>* target, const std::string& help) {
  return AddOptional(command, name, target, help)
      ->check(TextOfLength(kMaxFieldText))
      ->type_name("TEXT")
      ->group(kHeader);
}

void CheckConvertOptions(const CLI::App& command, ConvertOptions* options) {
  CheckNoUnknownOption(command);
  for (const std::string& operand : OperandsAfterOptionsEnd(command)) {
    options->raw_files.push_back(operand);
  }
  if (options->raw_files.empty()) throw UsageError("convert: no raw data file given");
  if (options->name_mode == NameMode::kUser && options->raw_files.size() > 1) {
    throw UsageError("--name NAME names the output of a single raw data file");
  }
  CheckPrefilterOptions(options->filter);
  CheckExchangeOptions(command, options->exchange, options->name_mode == NameMode::kRinex);
}

}  // namespace

CLI::App* AddConvertCommand(CLI::App* program, ConvertOptions* o) {
  CLI::App* command = program->add_subcommand(
      "convert", "Converts each raw data file (a directory stands for its *.dat files).");

  command
      ->add_option("-o,--output-dir", o->output_directory,
                   "write the files into DIR (created when missing; default: the current "
                   "directory)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("DIR")
      ->group(kOutput);
  command
      ->add_option_function<std::string>(
          "--name", [o](const std::string& name) { SetName(name, o); },
          "base name of the output files: the raw file's name (raw, the default), the RINEX "
          "station-day name SSSSDDD0 (rinex), or NAME (one raw file only)")
      ->check(OutputName())
      ->type_name("raw|rinex|NAME")
      ->group(kOutput);
  command
      ->add_flag_callback(
          "--no-rinex", [o] { o->write_rinex = false; },
          "do not write the RINEX observation and navigation files")
      ->group(kOutput);
  command
      ->add_flag_callback(
          "--no-report", [o] { o->write_report = false; }, "do not write the SV information report")
      ->group(kOutput);
  AddOptional(command, "--run-by", &o->run_by, "the RUN BY text of the RINEX headers")
      ->check(TextOfLength(kMaxFieldText))
      ->type_name("TEXT")
      ->group(kOutput);
  command->add_flag("--doppler", o->doppler, "also write the D1 (L1 Doppler) observations")
      ->group(kOutput);
  command
      ->add_flag("--apply-clock-offset", o->apply_clock_offset,
                 "remove the receiver clock offset from the observations")
      ->group(kOutput);

  AddHeaderText(command, "--marker-name", &o->overrides.marker_name, "marker name");
  AddHeaderText(command, "--marker-number", &o->overrides.marker_number, "marker number");
  AddHeaderText(command, "--observer", &o->overrides.observer, "observer");
  AddHeaderText(command, "--agency", &o->overrides.agency, "agency");
  AddOptional(command, "--antenna-height", &o->overrides.antenna_height,
              "measured antenna height in metres")
      ->check(AntennaHeight())
      ->type_name("M")
      ->group(kHeader);

  AddPrefilterOptions(command, &o->filter);
  AddExchangeOptions(command, &o->exchange);

  command
      ->add_option("--antenna-list", o->antenna_list,
                   "antenna list (default: the bundled antenna.lst)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("FILE")
      ->group(kFiles);
  command
      ->add_option("--receiver-list", o->receiver_list,
                   "receiver list (default: the bundled receiver.lst)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("FILE")
      ->group(kFiles);
  AddOptional(command, "--log", &o->log_file,
              "send the library's messages to FILE instead of the terminal; with several raw "
              "files each gets its own log, FILE with the raw file's name before its extension")
      ->check(TextOfLength(1000))
      ->type_name("FILE")
      ->group(kFiles);
  command->add_flag("-q,--quiet", o->quiet, "print errors only")->group(kFiles);
  command->add_option("-j,--jobs", o->jobs, "convert up to N files at once (separate processes)")
      ->check(WholeNumber(1, 64))
      ->type_name("N")
      ->group(kFiles);
  command->get_help_ptr()->group(kFiles);

  command->add_option("files", o->raw_files, "the raw data files, or folders of them")
      ->type_name("RAWFILE|DIRECTORY");
  command->footer(
      "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage error.");
  command->callback([command, o] { CheckConvertOptions(*command, o); });
  return command;
}

}  // namespace zodadoz::cli
