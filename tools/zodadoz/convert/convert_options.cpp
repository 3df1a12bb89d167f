/*
 * Declares the convert subcommand on a CLI11 app and binds every option directly into a
 * ConvertOptions, with validators that reject bad names, heights and header texts as each value is
 * read. Once parsing ends, the command's callback runs CheckConvertOptions. That function adds the
 * operands returned by OperandsAfterOptionsEnd and enforces the rules that tie options together.
 * It then passes the pre-filter and exchange settings to their own checks. The options are only
 * complete after that callback, so code that reads them must wait until the parse has finished.
 */
#include "convert/convert_options.h"

#include <cmath>
#include <cstdlib>

#include "common/command_checks.h"
#include "common/option_values.h"
#include "common/usage_error.h"
#include "prefilter/prefilter_options.h"

namespace zodadoz::cli {

namespace {

// Help group titles: options that share a title are listed together in the help text.
constexpr const char* kOutput = "Output";
constexpr const char* kHeader = "Header corrections (replace what the receiver recorded)";
constexpr const char* kFiles = "Files and messages";

// A measured antenna height beyond this is a mistake, not a survey.
constexpr double kMaxAntennaHeight = 100.0;

// The widths of the RINEX header fields the texts go into.
constexpr std::size_t kMarkerNameWidth = 60;
constexpr std::size_t kMarkerNumberWidth = 20;
constexpr std::size_t kObserverWidth = 20;
constexpr std::size_t kAgencyWidth = 40;
constexpr std::size_t kRunByWidth = 20;

// "raw" and "rinex" choose a library name; any other text is the name.
void SetName(const std::string& name, ConvertOptions* options) {
  // SetName runs as the --name callback after OutputName has accepted the text, so a user name can
  // never be the words raw or rinex. Those two words always select a mode and leave user_name
  // unchanged.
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
    // The two mode words return early and skip the length and character checks below. Each later
    // check runs only while no earlier one has failed, so the first failure is the one reported.
    if (name == "raw" || name == "rinex") return "";
    std::string error = HeaderText(kMaxFieldText)(name);
    if (error.empty() && name.find_first_of("/\\") != std::string::npos) {
      error = "a name, not a path: use --output-dir for the folder";
    }
    if (error.empty() && (name.front() == '.' || name.find_first_of(" *?") != std::string::npos)) {
      error =
          "expected a plain file name (no leading '.', no spaces or wildcards), got '" + name + "'";
    }
    return error;
  });
}

CLI::Validator AntennaHeight() {
  return MakeValidator([](std::string& text) -> std::string {
    std::string error = Number()(text);
    // The height is parsed even when Number rejected the text, but the result is used only when
    // error is still empty. For example, 100 passes and 100.5 is refused.
    const double height = std::strtod(text.c_str(), nullptr);
    if (error.empty() && (height < 0.0 || height > kMaxAntennaHeight)) {
      error = "expected a height from 0 to 100 m, got '" + text + "'";
    }
    return error;
  });
}

// Every header correction has the same shape: optional, limited to the width of its own header
// field, and listed under the header group.
CLI::Option* AddHeaderText(CLI::App* command, const std::string& name,
                           std::optional<std::string>* target, std::size_t width,
                           const std::string& help) {
  return AddOptional(command, name, target, help)
      ->check(HeaderText(width))
      ->type_name("TEXT")
      ->group(kHeader);
}

void CheckConvertOptions(const CLI::App& command, ConvertOptions* options) {
  CheckNoUnknownOption(command);
  // Operands returned by OperandsAfterOptionsEnd are appended after any that the files positional
  // already collected.
  for (const std::string& operand : OperandsAfterOptionsEnd(command)) {
    options->raw_files.push_back(operand);
  }
  if (options->raw_files.empty()) throw UsageError("convert: no raw data file given");
  // This counts the entries given, not the files a directory stands for, so one directory given
  // with a user name passes this check.
  if (options->name_mode == NameMode::kUser && options->raw_files.size() > 1) {
    throw UsageError("--name NAME names the output of a single raw data file");
  }
  // Quality output alone is enough: --no-rinex --no-report --qc passes this check.
  if (!options->write_rinex && !options->write_report && !options->write_quality) {
    throw UsageError("--no-rinex with --no-report leaves nothing to write");
  }
  CheckPrefilterOptions(options->filter);
  // Only the station-day names (--name rinex) satisfy the RINEX 2 split rule.
  CheckExchangeOptions(command, options->exchange, options->name_mode == NameMode::kRinex);
}

}  // namespace

CLI::App* AddConvertCommand(CLI::App* program, ConvertOptions* o) {
  CLI::App* command = program->add_subcommand(
      "convert", "Converts each raw data file (a directory stands for its *.dat files).");

  // The default "." means the current directory.
  command
      ->add_option("-o,--output-dir", o->output_directory,
                   "write the files into DIR (created when missing; default: the current "
                   "directory)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("DIR")
      ->group(kOutput);
  // This is a function option, so SetName turns the text into a mode and a name instead of the
  // text being stored directly.
  command
      ->add_option_function<std::string>(
          "--name", [o](const std::string& name) { SetName(name, o); },
          "base name of the output files: the raw file's name (raw, the default), the RINEX "
          "station-day name SSSSDDD0 (rinex), or NAME (one raw file only)")
      ->check(OutputName())
      ->type_name("raw|rinex|NAME")
      ->group(kOutput);
  // Writing is on by default, and these two flags can only switch the RINEX files and the report
  // off.
  command
      ->add_flag_callback(
          "--no-rinex", [o] { o->write_rinex = false; },
          "do not write the RINEX observation and navigation files")
      ->group(kOutput);
  command
      ->add_flag_callback(
          "--no-report", [o] { o->write_report = false; }, "do not write the SV information report")
      ->group(kOutput);
  command
      ->add_flag("--qc", o->write_quality,
                 "also check the session's quality: the page NAME.qc.html and the figures "
                 "NAME.qc.json (mask and position as qc's defaults)")
      ->group(kOutput);
  command->add_flag("--force", o->force, "replace output files that exist already")->group(kOutput);
  AddOptional(command, "--run-by", &o->run_by, "the RUN BY text of the RINEX headers")
      ->check(HeaderText(kRunByWidth))
      ->type_name("TEXT")
      ->group(kOutput);
  command->add_flag("--doppler", o->doppler, "also write the D1 (L1 Doppler) observations")
      ->group(kOutput);
  command
      ->add_flag("--apply-clock-offset", o->apply_clock_offset,
                 "remove the receiver clock offset from the observations")
      ->group(kOutput);

  AddHeaderText(command, "--marker-name", &o->overrides.marker_name, kMarkerNameWidth,
                "marker name");
  AddHeaderText(command, "--marker-number", &o->overrides.marker_number, kMarkerNumberWidth,
                "marker number");
  AddHeaderText(command, "--observer", &o->overrides.observer, kObserverWidth, "observer");
  AddHeaderText(command, "--agency", &o->overrides.agency, kAgencyWidth, "agency");
  AddOptional(command, "--antenna-height", &o->overrides.antenna_height,
              "measured antenna height in metres (0 to 100)")
      ->check(AntennaHeight())
      ->type_name("M")
      ->group(kHeader);

  AddPrefilterOptions(command, &o->filter);
  AddExchangeOptions(command, &o->exchange);

  AddListFileOptions(command, &o->antenna_list, &o->receiver_list, kFiles);
  AddOptional(command, "--log", &o->log_file,
              "send the library's messages to FILE instead of the terminal; with several raw "
              "files each gets its own log, FILE with the raw file's name before its extension")
      ->check(TextOfLength(1000))
      ->type_name("FILE")
      ->group(kFiles);
  command->add_flag("-q,--quiet", o->quiet, "print errors only")->group(kFiles);
  // Each job is a separate process, and values outside 1 to 64 are refused while parsing.
  command->add_option("-j,--jobs", o->jobs, "convert up to N files at once (separate processes)")
      ->check(WholeNumber(1, 64))
      ->type_name("N")
      ->group(kFiles);
  command->get_help_ptr()->group(kFiles);

  // Raw files and directories are collected alike; directories are not expanded here.
  command->add_option("files", o->raw_files, "the raw data files, or folders of them")
      ->type_name("RAWFILE|DIRECTORY");
  command->footer(
      "Output files appear only once complete; an existing one is kept unless --force is given. "
      "Exit status: 0 when every file converted, 1 when any failed, 2 for a usage error, 128 + "
      "the signal when interrupted.");
  // The callback fires after every option is parsed, so CheckConvertOptions sees all the values,
  // and a UsageError it throws propagates out of the parse.
  command->callback([command, o] { CheckConvertOptions(*command, o); });
  return command;
}

}  // namespace zodadoz::cli
