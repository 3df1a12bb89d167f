/*
 * Declares the qc subcommand's options, which CLI11 stores into a caller-owned QcOptions, and
 * checks them after parsing. The callback set last runs CheckQcOptions. It adds operands given
 * after the end of options to the files, requires at least one file, and applies the pre-filter's
 * cross-option checks. ParsePosition serves both the --position validator and the option's store.
 */
#include "qc/qc_options.h"

#include <cmath>
#include <cstdlib>

#include "common/command_checks.h"
#include "common/option_values.h"
#include "common/usage_error.h"
#include "prefilter/prefilter_options.h"

namespace zodadoz::cli {

namespace {

constexpr const char* kFiles = "Files";

// Throws UsageError. The files come first from the positional option, then from the operands after
// the end of options.
void CheckQcOptions(const CLI::App& command, QcOptions* options) {
  CheckNoUnknownOption(command);
  for (const std::string& operand : OperandsAfterOptionsEnd(command)) {
    options->raw_files.push_back(operand);
  }
  if (options->raw_files.empty()) throw UsageError("qc: no raw data file given");
  CheckPrefilterOptions(options->filter);
}

}  // namespace

std::optional<std::array<double, 3>> ParsePosition(const std::string& text) {
  std::array<double, 3> xyz{};
  const char* p = text.c_str();
  // Three numbers are read with strtod, each but the last followed by exactly one comma, and
  // nothing may follow the third. Example: "1.5,-2,3e6" parses, while "1,2" and "1,2,3x" do not; a
  // non-finite value such as inf is refused.
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    xyz[i] = std::strtod(p, &end);
    if (end == p || !std::isfinite(xyz[i])) return std::nullopt;
    p = end;
    if (i < 2) {
      if (*p != ',') return std::nullopt;
      ++p;
    }
  }
  if (*p != '\0') return std::nullopt;
  return xyz;
}

CLI::App* AddQcCommand(CLI::App* program, QcOptions* o) {
  CLI::App* command = program->add_subcommand(
      "qc",
      "Checks the quality of each raw data file's session: epochs and gaps, observations above "
      "the elevation mask against those expected, multipath, cycle slips, signal strength and "
      "single-point positions; prints a summary, or JSON, and can write an HTML page with "
      "plots.");
  AddOptional(command, "--mask", &o->mask_deg,
              "elevation mask in degrees (default: the receiver's, else 10)")
      ->check(MakeValidator([](std::string& value) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(value.c_str(), &end);
        // The whole text must be a number; NaN fails the range test because its comparisons are
        // false, and 90 itself is refused.
        if (end == value.c_str() || *end != '\0' || !(v >= 0.0 && v < 90.0)) {
          return "expected degrees from 0 to below 90, got '" + value + "'";
        }
        return "";
      }))
      ->type_name("DEG");
  command
      ->add_option_function<std::string>(
          "--position", [o](const std::string& value) { o->position = ParsePosition(value); },
          "where the satellites are seen from, earth-centred X,Y,Z in metres (default: the "
          "approximate position in the file)")
      ->check(MakeValidator([](std::string& value) -> std::string {
        if (ParsePosition(value)) return "";
        return "expected X,Y,Z in metres, got '" + value + "'";
      }))
      ->type_name("X,Y,Z");
  command->add_flag("--json", o->json, "print the figures as JSON");
  AddOptional(command, "--html", &o->html,
              "write the page of figures and plots to FILE (a folder, with NAME.qc.html in it, "
              "for several files)")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("FILE");
  command->add_flag("--force", o->force, "replace a page that exists already");
  command->add_flag("-q,--quiet", o->quiet, "print nothing but errors (and the JSON)");
  AddOptional(command, "--log", &o->log_file,
              "send the library's messages to FILE instead of the terminal; with several raw "
              "files each gets its own log, FILE with the raw file's name before its extension")
      ->check(TextOfLength(kMaxPathText))
      ->type_name("FILE")
      ->group(kFiles);
  AddListFileOptions(command, &o->antenna_list, &o->receiver_list, kFiles);
  AddPrefilterOptions(command, &o->filter);
  command->add_option("files", o->raw_files, "the raw data files, or folders of them")
      ->type_name("RAWFILE|DIRECTORY");
  command->footer(
      "A page appears only once complete; an existing one is kept unless --force is given. "
      "Exit status: 0 when every file was checked, 1 when any could not be, 2 for a "
      "usage error.");
  // The checks run after parsing, when every option and operand is already in o.
  command->callback([command, o] { CheckQcOptions(*command, o); });
  return command;
}

}  // namespace zodadoz::cli
