// Command-line scanning shared by the subcommands: long options with
// "--name value" or "--name=value", short options with "-x value" or
// "-xVALUE", flags, operands anywhere, and "--" to end the options.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zodadoz::cli {

// A mistake in the command line: the program prints it and exits with 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OptionSpec {
  int id;
  const char* long_name;  // without the dashes
  char short_name;        // 0 when there is none
  bool takes_value;
};

// Operands carry this id.
inline constexpr int kOperand = -1;

struct ScannedArgument {
  int id = kOperand;
  std::string name;  // the option as written, for messages
  std::string value;
};

// Throws UsageError for an unknown option or a missing value.
std::vector<ScannedArgument> ScanArguments(const std::vector<std::string>& arguments,
                                           const std::vector<OptionSpec>& option_specs);

// Value parsers; `option` names the option in the error message.
std::uint64_t ParseUnsigned(std::string_view option, std::string_view text, std::uint64_t low,
                            std::uint64_t high);
double ParseNumber(std::string_view option, std::string_view text);
// A positive number of seconds, in whole milliseconds.
std::int64_t ParseSecondsAsMillis(std::string_view option, std::string_view text);
// A text of 1 to `max_length` characters.
std::string ParseText(std::string_view option, std::string_view text, std::size_t max_length);

}  // namespace zodadoz::cli
