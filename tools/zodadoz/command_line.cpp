#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace zodadoz::cli {

namespace {

const OptionSpec* FindLong(const std::vector<OptionSpec>& option_specs, std::string_view name) {
  for (const OptionSpec& option_spec : option_specs) {
    if (name == option_spec.long_name) return &option_spec;
  }
  return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& option_specs, char name) {
  for (const OptionSpec& option_spec : option_specs) {
    if (option_spec.short_name != 0 && option_spec.short_name == name) return &option_spec;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::vector<ScannedArgument> ScanArguments(const std::vector<std::string>& arguments,
                                           const std::vector<OptionSpec>& option_specs) {
  std::vector<ScannedArgument> scanned;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      scanned.push_back({kOperand, "", arg});
      continue;
    }
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    const OptionSpec* option_spec = nullptr;
    std::string name;
    std::optional<std::string> inline_value;
    if (arg[1] == '-') {
      const std::size_t equals = arg.find('=');
      name = arg.substr(0, equals);
      option_spec = FindLong(option_specs, std::string_view(name).substr(2));
      if (equals != std::string::npos) inline_value = arg.substr(equals + 1);
    } else {
      name = arg.substr(0, 2);
      option_spec = FindShort(option_specs, arg[1]);
      if (arg.size() > 2) inline_value = arg.substr(2);
    }
    if (option_spec == nullptr) throw UsageError("unknown option " + Quoted(name));
    ScannedArgument out{option_spec->id, name, ""};
    if (option_spec->takes_value) {
      if (inline_value) {
        out.value = *inline_value;
      } else if (i + 1 < arguments.size()) {
        out.value = arguments[++i];
      } else {
        throw UsageError("option " + Quoted(name) + " needs a value");
      }
    } else if (inline_value) {
      throw UsageError("option " + Quoted(name) + " takes no value");
    }
    scanned.push_back(out);
  }
  return scanned;
}

std::uint64_t ParseUnsigned(std::string_view option, std::string_view text, std::uint64_t low,
                            std::uint64_t high) {
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const unsigned long long value = std::strtoull(copy.c_str(), &end, 10);
  if (copy.empty() || copy[0] < '0' || copy[0] > '9' || *end != '\0' || errno != 0 || value < low ||
      value > high) {
    throw UsageError(std::string(option) + ": expected a whole number from " + std::to_string(low) +
                     " to " + std::to_string(high) + ", got " + Quoted(text));
  }
  return value;
}

double ParseNumber(std::string_view option, std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || *end != '\0' || !std::isfinite(value)) {
    throw UsageError(std::string(option) + ": expected a number, got " + Quoted(text));
  }
  return value;
}

std::int64_t ParseSecondsAsMillis(std::string_view option, std::string_view text) {
  const double seconds = ParseNumber(option, text);
  const double millis = seconds * 1000.0;
  if (seconds <= 0.0 || seconds > 86400.0 * 7 || std::fabs(millis - std::round(millis)) > 1e-6) {
    throw UsageError(std::string(option) +
                     ": expected a positive number of seconds in whole milliseconds, got " +
                     Quoted(text));
  }
  return std::llround(millis);
}

std::string ParseText(std::string_view option, std::string_view text, std::size_t max_length) {
  if (text.empty() || text.size() > max_length) {
    throw UsageError(std::string(option) + ": expected a text of 1 to " +
                     std::to_string(max_length) + " characters");
  }
  return std::string(text);
}

}  // namespace zodadoz::cli
