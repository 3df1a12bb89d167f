// The kinds of option value the commands take, as CLI11 validators that
// refuse a bad value with the program's own message ("--jobs: expected a
// whole number from 1 to 64, got '0'"). Transforms hand on the value in the
// form the option stores (a time as its milliseconds).
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zodadoz::cli {

// The longest text the library's header fields hold.
inline constexpr std::size_t kMaxFieldText = 60;
// The longest file or folder name the options take.
inline constexpr std::size_t kMaxPathText = 4000;

// A validator from a function that says what is wrong with a value, or
// returns nothing; a transform may rewrite the value it is given.
CLI::Validator MakeValidator(std::function<std::string(std::string&)> check);

// A whole number from `low` to `high`.
CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high);
// A finite number.
CLI::Validator Number();
// A text of 1 to `max_length` characters.
CLI::Validator TextOfLength(std::size_t max_length);
// A text for a RINEX header field of `width` columns: 1 to `width`
// printable ASCII characters.
CLI::Validator HeaderText(std::size_t width);
// A file the program can read.
CLI::Validator ReadableFile();
// Transform: a positive number of seconds, at most a week, in whole
// milliseconds; hands on the milliseconds.
CLI::Validator SecondsAsMillis();
// Transform: a GPS time ("2026-03-01T00:00:00" or "WEEK:SECONDS"); hands on
// its milliseconds since the GPS epoch.
CLI::Validator GpsTime();

// An option whose value is kept only when it is given.
template <typename T>
CLI::Option* AddOptional(CLI::App* command, const std::string& name, std::optional<T>* target,
                         const std::string& help) {
  return command->add_option_function<T>(
      name, [target](const T& value) { *target = value; }, help);
}

// The --antenna-list and --receiver-list options every command that decodes
// takes, listed under `group` in the help (or with the
// command's other options when it is empty).
void AddListFileOptions(CLI::App* command, std::string* antenna_list, std::string* receiver_list,
                        const std::string& group);

}  // namespace zodadoz::cli
