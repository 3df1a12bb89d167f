/*
 * Declares the info subcommand on the CLI11 program and binds its flags, the list-file options and
 * a single positional raw file into an InfoOptions.
 */
#include "info/info_options.h"

#include "common/command_checks.h"
#include "common/option_values.h"
#include "common/usage_error.h"

namespace zodadoz::cli {

CLI::App* AddInfoCommand(CLI::App* program, InfoOptions* o) {
  CLI::App* command = program->add_subcommand(
      "info",
      "Decodes the raw data file and prints a summary: first and last epoch, span, interval, "
      "satellites with their L1/L2 code and phase counts, slips and health, receiver, antenna, "
      "marker and position.");
  command->add_flag("--json", o->json, "print the summary as JSON");
  AddListFileOptions(command, &o->antenna_list, &o->receiver_list, "");
  command->add_flag("--skip-corrupt", o->skip_corrupt,
                    "drop the frames the library would refuse and the bytes outside frames");
  command->add_flag("-q,--quiet", o->quiet, "show none of the library's messages but errors");
  CLI::Option* file = command->add_option("file", o->raw_file, "the raw data file");
  file->type_name("RAWFILE");
  command->callback([command, file] {
    CheckNoUnknownOption(*command);
    // The callback runs after parsing: a file given zero or several times, or any stray argument,
    // is thrown as a UsageError.
    if (file->count() != 1 || FirstStrayArgument(*command)) {
      throw UsageError("info: give exactly one raw data file");
    }
  });
  return command;
}

}  // namespace zodadoz::cli
