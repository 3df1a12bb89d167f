#include "common/command_checks.h"

#include <algorithm>

#include "common/usage_error.h"

namespace zodadoz::cli {

namespace {

// What CLI11 keeps of the command's arguments without the "--" that ends
// its options.
std::vector<std::string> Remaining(const CLI::App& command) {
  std::vector<std::string> remaining = command.remaining();
  remaining.erase(std::remove(remaining.begin(), remaining.end(), "--"), remaining.end());
  return remaining;
}

}  // namespace

void CheckNoUnknownOption(const CLI::App& command) {
  for (const std::string& argument : Remaining(command)) {
    if (argument.size() < 2 || argument[0] != '-') continue;
    // "--name=value" and "-xVALUE" name the option before their value.
    const std::string name =
        argument[1] == '-' ? argument.substr(0, argument.find('=')) : argument.substr(0, 2);
    throw UsageError("unknown option '" + name + "'");
  }
}

std::vector<std::string> OperandsAfterOptionsEnd(const CLI::App& command) {
  return command.get_parent() == nullptr ? std::vector<std::string>{}
                                         : command.get_parent()->remaining();
}

std::optional<std::string> FirstStrayArgument(const CLI::App& command) {
  std::vector<std::string> stray = Remaining(command);
  if (stray.empty()) stray = OperandsAfterOptionsEnd(command);
  if (stray.empty()) return std::nullopt;
  return stray.front();
}

}  // namespace zodadoz::cli
