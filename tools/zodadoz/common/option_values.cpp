/*
 * Builds the CLI11 validators that the commands attach to their options. Each one wraps a lambda
 * through MakeValidator. The lambda returns an empty string to accept a value, or the program's
 * own message to refuse it. SecondsAsMillis and GpsTime also rewrite the text in place, so the
 * option stores milliseconds. ReadNumber serves both number checks, and AddListFileOptions uses
 * TextOfLength for the two list-file options.
 */
#include "common/option_values.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gps_calendar/gps_calendar.h"

namespace zodadoz::cli {

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Accepts only text that strtod reads to its end and that is finite, so "inf", "nan" and "1.5x"
// are refused. The empty check is needed because on "" strtod stops at the terminator, which would
// look fully read.
bool ReadNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(*value);
}

}  // namespace

// CLI11 takes an empty returned string as acceptance. A lambda may also rewrite its argument, and
// that rewritten text is what the option receives.
CLI::Validator MakeValidator(std::function<std::string(std::string&)> check) {
  return CLI::Validator(std::move(check), "");
}

CLI::Validator WholeNumber(std::uint64_t low, std::uint64_t high) {
  return MakeValidator([low, high](std::string& text) -> std::string {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    // The leading-digit test refuses text that strtoull would otherwise take, such as " 5", "+5"
    // or "-1" (which strtoull wraps to a huge value). errno catches values past unsigned long
    // long.
    if (text.empty() || text[0] < '0' || text[0] > '9' || *end != '\0' || errno != 0 ||
        value < low || value > high) {
      return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
             ", got " + Quoted(text);
    }
    return "";
  });
}

CLI::Validator Number() {
  return MakeValidator([](std::string& text) -> std::string {
    double value = 0.0;
    return ReadNumber(text, &value) ? "" : "expected a number, got " + Quoted(text);
  });
}

CLI::Validator TextOfLength(std::size_t max_length) {
  return MakeValidator([max_length](std::string& text) -> std::string {
    if (text.empty() || text.size() > max_length) {
      return "expected a text of 1 to " + std::to_string(max_length) + " characters";
    }
    return "";
  });
}

CLI::Validator HeaderText(std::size_t width) {
  return MakeValidator([width](std::string& text) -> std::string {
    const std::string expected = "expected 1 to " + std::to_string(width) +
                                 " printable ASCII characters (the width of the RINEX field)";
    if (text.empty() || text.size() > width) {
      return expected + ", got " + std::to_string(text.size());
    }
    for (const char c : text) {
      // Bytes outside space to tilde are refused whether char is signed or not. With signed char,
      // bytes above 127 are negative and fail the first test.
      if (c < ' ' || c > '~') return expected + ", got " + Quoted(text);
    }
    return "";
  });
}

CLI::Validator ReadableFile() {
  return MakeValidator([](std::string& path) -> std::string {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return "cannot read " + path + ": " + std::strerror(errno);
    std::fclose(file);
    struct stat info;
    // Read-mode fopen can succeed on a folder, so stat tells a folder apart after the path has
    // proved readable.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return "cannot read " + path + ": it is a folder";
    }
    return "";
  });
}

CLI::Validator SecondsAsMillis() {
  return MakeValidator([](std::string& text) -> std::string {
    double seconds = 0.0;
    if (!ReadNumber(text, &seconds)) return "expected a number, got " + Quoted(text);
    const double millis = seconds * 1000.0;
    // The limit is at most a week (604800 s), and the tolerance absorbs binary rounding of the
    // product. Example: "1.5" gives 1500.0 and the text becomes "1500", while "0.0005" gives 0.5
    // and is refused.
    if (seconds <= 0.0 || seconds > 86400.0 * 7 || std::fabs(millis - std::round(millis)) > 1e-6) {
      return "expected a positive number of seconds in whole milliseconds, got " + Quoted(text);
    }
    text = std::to_string(std::llround(millis));
    return "";
  });
}

CLI::Validator GpsTime() {
  return MakeValidator([](std::string& text) -> std::string {
    const std::optional<calendar::GpsMillis> time = calendar::ParseGpsTime(text);
    if (!time) {
      return "expected a GPS time such as 2026-03-01T00:00:00 or 2408:86400, got " + Quoted(text);
    }
    // The option receives the milliseconds since the GPS epoch as decimal text instead of the
    // written time.
    text = std::to_string(*time);
    return "";
  });
}

void AddListFileOptions(CLI::App* command, std::string* antenna_list, std::string* receiver_list,
                        const std::string& group) {
  CLI::Option* options[] = {
      command->add_option("--antenna-list", *antenna_list,
                          "antenna list (default: the bundled antenna.lst)"),
      command->add_option("--receiver-list", *receiver_list,
                          "receiver list (default: the bundled receiver.lst)")};
  for (CLI::Option* option : options) {
    // Only the length is checked here; RunConvert separately checks that a named list file is
    // readable.
    option->check(TextOfLength(kMaxPathText))->type_name("FILE");
    // CLI11 hides an option whose group is empty.
    if (!group.empty()) option->group(group);
  }
}

}  // namespace zodadoz::cli
