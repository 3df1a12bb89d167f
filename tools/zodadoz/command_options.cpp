/*
 * Turns the argument lists of the convert, info and simulate commands into their option structs.
 * Each parser hands its spec table to ScanArguments, then maps each scanned argument's id to a
 * field, converting and range-checking the value through the shared Parse helpers. Checks that
 * involve several arguments run only after the whole scan. All three tables take their ids from
 * one enum, so an id keeps one meaning wherever it appears. A bad value or combination ends
 * parsing with a UsageError.
 */
#include "command_options.h"

#include <cmath>

#include "command_line.h"

namespace zodadoz::cli {

namespace {

// The option ids of all three spec tables; kOperand, the id of a plain argument, is not among
// them.
enum ConvertOption {
  kOutputDir,
  kName,
  kRunBy,
  kDoppler,
  kClockOffset,
  kAntennaList,
  kReceiverList,
  kLog,
  kNoRinex,
  kNoReport,
  kQuiet,
  kJobs,
  kMarkerName,
  kMarkerNumber,
  kObserver,
  kAgency,
  kAntennaHeight,
  kFrom,
  kTo,
  kDecimate,
  kExclude,
  kSkipCorrupt,
  kHelp,
  kJson,
  kHours,
  kInterval,
  kSeed,
  kStart,
  kOutput,
};

// Each entry gives the id, the long name, the short letter (0 for none) and whether the option
// takes a value, which only the flags here leave false.
const std::vector<OptionSpec> kConvertSpecs = {
    {kOutputDir, "output-dir", 'o', true},
    {kName, "name", 0, true},
    {kRunBy, "run-by", 0, true},
    {kDoppler, "doppler", 0, false},
    {kClockOffset, "apply-clock-offset", 0, false},
    {kAntennaList, "antenna-list", 0, true},
    {kReceiverList, "receiver-list", 0, true},
    {kLog, "log", 0, true},
    {kNoRinex, "no-rinex", 0, false},
    {kNoReport, "no-report", 0, false},
    {kQuiet, "quiet", 'q', false},
    {kJobs, "jobs", 'j', true},
    {kMarkerName, "marker-name", 0, true},
    {kMarkerNumber, "marker-number", 0, true},
    {kObserver, "observer", 0, true},
    {kAgency, "agency", 0, true},
    {kAntennaHeight, "antenna-height", 0, true},
    {kFrom, "from", 0, true},
    {kTo, "to", 0, true},
    {kDecimate, "decimate", 0, true},
    {kExclude, "exclude", 0, true},
    {kSkipCorrupt, "skip-corrupt", 0, false},
    {kHelp, "help", 'h', false},
};

// Info reuses convert's ids for the two list files, so its switch reads them under the same case
// labels.
const std::vector<OptionSpec> kInfoSpecs = {
    {kJson, "json", 0, false},
    {kAntennaList, "antenna-list", 0, true},
    {kReceiverList, "receiver-list", 0, true},
    {kHelp, "help", 'h', false},
};

const std::vector<OptionSpec> kSimulateSpecs = {
    {kHours, "hours", 0, true}, {kInterval, "interval", 0, true}, {kSeed, "seed", 0, true},
    {kStart, "start", 0, true}, {kOutput, "output", 'o', true},   {kHelp, "help", 'h', false},
};

// Every time option fails the same way, naming the option and quoting the text it could not read.
GpsMillis ParseTimeOption(const ScannedArgument& arg) {
  const std::optional<GpsMillis> time = ParseGpsTime(arg.value);
  if (!time) {
    throw UsageError(arg.name + ": expected a GPS time such as 2026-03-01T00:00:00 or " +
                     "2408:86400, got '" + arg.value + "'");
  }
  return *time;
}

// Each comma-separated piece must be a PRN from 1 to 32 and sets that entry of the exclusion set,
// so "3,7" sets 3 and 7, and repeated --exclude options add up. After the last comma, find gives
// npos, min clamps the end to the text's size, and begin then passes the size and ends the loop.
// An empty piece, such as one after a trailing comma, is still handed to ParseUnsigned.
void ParseExclusions(const ScannedArgument& arg, FilterOptions* filter) {
  std::size_t begin = 0;
  while (begin <= arg.value.size()) {
    const std::size_t comma = std::min(arg.value.find(',', begin), arg.value.size());
    const auto prn = ParseUnsigned(arg.name, arg.value.substr(begin, comma - begin), 1, 32);
    filter->excluded.set(prn);
    begin = comma + 1;
  }
}

// "raw" and "rinex" choose a library name; any other text is the name.
void ParseName(const ScannedArgument& arg, ConvertOptions* options) {
  if (arg.value == "raw") {
    options->name_mode = NameMode::kRaw;
  } else if (arg.value == "rinex") {
    options->name_mode = NameMode::kRinex;
  } else {
    options->name_mode = NameMode::kUser;
    options->user_name = ParseText(arg.name, arg.value, kMaxFieldText);
    // The slash check keeps the output inside --output-dir.
    if (options->user_name.find('/') != std::string::npos) {
      throw UsageError(arg.name + ": a name, not a path: use --output-dir for the folder");
    }
  }
}

// Fields are overwritten, so a repeated option keeps its last value; operands and --exclude
// instead accumulate. Paths are limited to 4000 characters and header fields to kMaxFieldText.
void ParseConvertArgument(const ScannedArgument& arg, ConvertOptions* o) {
  switch (arg.id) {
    case kOperand:
      o->raw_files.push_back(arg.value);
      break;
    case kOutputDir:
      o->output_directory = ParseText(arg.name, arg.value, 4000);
      break;
    case kName:
      ParseName(arg, o);
      break;
    case kRunBy:
      o->run_by = ParseText(arg.name, arg.value, kMaxFieldText);
      break;
    case kDoppler:
      o->doppler = true;
      break;
    case kClockOffset:
      o->apply_clock_offset = true;
      break;
    case kAntennaList:
      o->antenna_list = ParseText(arg.name, arg.value, 4000);
      break;
    case kReceiverList:
      o->receiver_list = ParseText(arg.name, arg.value, 4000);
      break;
    case kLog:
      o->log_file = ParseText(arg.name, arg.value, 1000);
      break;
    case kNoRinex:
      o->write_rinex = false;
      break;
    case kNoReport:
      o->write_report = false;
      break;
    case kQuiet:
      o->quiet = true;
      break;
    case kJobs:
      // --jobs accepts 1 to 64.
      o->jobs = static_cast<unsigned>(ParseUnsigned(arg.name, arg.value, 1, 64));
      break;
    case kMarkerName:
      o->overrides.marker_name = ParseText(arg.name, arg.value, kMaxFieldText);
      break;
    case kMarkerNumber:
      o->overrides.marker_number = ParseText(arg.name, arg.value, kMaxFieldText);
      break;
    case kObserver:
      o->overrides.observer = ParseText(arg.name, arg.value, kMaxFieldText);
      break;
    case kAgency:
      o->overrides.agency = ParseText(arg.name, arg.value, kMaxFieldText);
      break;
    case kAntennaHeight: {
      const double height = ParseNumber(arg.name, arg.value);
      // The limit applies to the magnitude, so negative heights down to -30000000 m pass.
      if (std::fabs(height) > 30000000.0) {
        throw UsageError(arg.name + ": the height must lie within +-30000000 m");
      }
      o->overrides.antenna_height = height;
      break;
    }
    case kFrom:
      o->filter.from = ParseTimeOption(arg);
      break;
    case kTo:
      o->filter.to = ParseTimeOption(arg);
      break;
    case kDecimate:
      // --decimate is given in seconds and kept in milliseconds.
      o->filter.decimate = ParseSecondsAsMillis(arg.name, arg.value);
      break;
    case kExclude:
      ParseExclusions(arg, &o->filter);
      break;
    case kSkipCorrupt:
      o->filter.skip_corrupt = true;
      break;
    case kHelp:
      o->help = true;
      break;
  }
}

}  // namespace

// --help returns before any check, so "convert --help" needs no raw file. The --name check counts
// operands as given, and an operand may be a directory.
ConvertOptions ParseConvertOptions(const std::vector<std::string>& arguments) {
  ConvertOptions options;
  for (const ScannedArgument& arg : ScanArguments(arguments, kConvertSpecs)) {
    ParseConvertArgument(arg, &options);
  }
  if (options.help) return options;
  if (options.raw_files.empty()) throw UsageError("convert: no raw data file given");
  if (options.name_mode == NameMode::kUser && options.raw_files.size() > 1) {
    throw UsageError("--name NAME names the output of a single raw data file");
  }
  // Only a --from strictly later than --to fails; equal times pass.
  if (options.filter.from && options.filter.to && *options.filter.from > *options.filter.to) {
    throw UsageError("--from is later than --to");
  }
  return options;
}

// Operands are gathered apart from the options so that, after the scan, exactly one can be
// demanded.
InfoOptions ParseInfoOptions(const std::vector<std::string>& arguments) {
  InfoOptions options;
  std::vector<std::string> operands;
  for (const ScannedArgument& arg : ScanArguments(arguments, kInfoSpecs)) {
    switch (arg.id) {
      case kOperand:
        operands.push_back(arg.value);
        break;
      case kJson:
        options.json = true;
        break;
      case kAntennaList:
        options.antenna_list = ParseText(arg.name, arg.value, 4000);
        break;
      case kReceiverList:
        options.receiver_list = ParseText(arg.name, arg.value, 4000);
        break;
      case kHelp:
        options.help = true;
        break;
    }
  }
  if (options.help) return options;
  if (operands.size() != 1) throw UsageError("info: give exactly one raw data file");
  options.raw_file = operands[0];
  return options;
}

SimulateOptions ParseSimulateOptions(const std::vector<std::string>& arguments) {
  SimulateOptions options;
  for (const ScannedArgument& arg : ScanArguments(arguments, kSimulateSpecs)) {
    switch (arg.id) {
      case kOperand:
        // Any operand is an error, since the output file is named only with -o.
        throw UsageError("simulate: unexpected argument '" + arg.value + "' (use -o FILE)");
      case kHours: {
        const double hours = ParseNumber(arg.name, arg.value);
        if (hours <= 0.0 || hours > 168.0) {
          throw UsageError(arg.name + ": expected more than 0 and at most 168 hours");
        }
        // For example, 2.5 hours gives 2.5 * 3600 * 1000 = 9000000 ms; llround rounds a fractional
        // millisecond to the nearest whole one.
        options.duration = std::llround(hours * 3600.0 * 1000.0);
        break;
      }
      case kInterval:
        options.interval = ParseSecondsAsMillis(arg.name, arg.value);
        // The bounds are checked after conversion, in milliseconds: 50 ms to 3600000 ms.
        if (options.interval < 50 || options.interval > 3600 * 1000) {
          throw UsageError(arg.name + ": expected 0.05 to 3600 seconds");
        }
        break;
      case kSeed:
        // Any 64-bit value is a seed, 0 included.
        options.seed = ParseUnsigned(arg.name, arg.value, 0, UINT64_MAX);
        break;
      case kStart:
        options.start = ParseTimeOption(arg);
        break;
      case kOutput:
        options.output = ParseText(arg.name, arg.value, 4000);
        break;
      case kHelp:
        options.help = true;
        break;
    }
  }
  // -o is required unless help was asked for.
  if (!options.help && options.output.empty()) {
    throw UsageError("simulate: name the raw data file to write with -o FILE");
  }
  return options;
}

}  // namespace zodadoz::cli
