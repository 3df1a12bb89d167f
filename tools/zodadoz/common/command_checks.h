// Checks every command makes once CLI11 has read its command line. The
// commands accept arguments CLI11 does not know, so that the program, not
// the parser, words the message about them.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

namespace zodadoz::cli {

// Throws UsageError ("unknown option '--bogus'") when an argument of
// `command` that looks like an option is none of its options.
void CheckNoUnknownOption(const CLI::App& command);

// The operands after "--" that CLI11 hands back to the program once the
// command's own operands are satisfied.
std::vector<std::string> OperandsAfterOptionsEnd(const CLI::App& command);

// The first argument of `command` that is neither an option nor an operand
// it takes.
std::optional<std::string> FirstStrayArgument(const CLI::App& command);

}  // namespace zodadoz::cli
