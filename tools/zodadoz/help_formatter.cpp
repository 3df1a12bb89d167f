/*
 * Builds CLI11 help text. make_help gives a subcommand its own help with its footer, and gives the
 * top app its description, a usage line for each subcommand and each subcommand's help without its
 * footer. CommandHelp groups options in the order of their first appearance, OptionLine pads the
 * names to a 28-column field, and Wrap fills descriptions to 79 columns.
 */
#include "help_formatter.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace zodadoz::cli {

namespace {

constexpr std::size_t kLineWidth = 79;
// Descriptions start in this column; longer option names push theirs to the next line.
constexpr std::size_t kNameWidth = 28;
// Options without a group of their own.
constexpr const char* kDefaultGroup = "Options";

// `text` in lines of at most kLineWidth columns, each after `indent`
// blanks; the first line's indent is already written when `first_written`.
std::string Wrap(const std::string& text, std::size_t indent, bool first_written = false) {
  // Reading word by word collapses runs of blanks and the line breaks already in the text.
  std::istringstream words(text);
  std::string out;
  std::string line = first_written ? "" : std::string(indent, ' ');
  std::size_t width = indent;
  bool empty = true;
  for (std::string word; words >> word;) {
    // With indent 28 and 70 columns used, a 9-letter word needs 70 + 1 + 9 = 80 > 79 and starts a
    // new line; a word longer than the room is still put alone on a line, never split.
    if (!empty && width + 1 + word.size() > kLineWidth) {
      out += line + "\n";
      line = std::string(indent, ' ');
      width = indent;
      empty = true;
    }
    if (!empty) {
      line += ' ';
      ++width;
    }
    line += word;
    width += word.size();
    empty = false;
  }
  // Empty text gives only the indent and a newline, or just a newline when the indent is already
  // written.
  return out + line + "\n";
}

std::string ValueName(const CLI::Option& option) {
  // A flag that takes no value has type size 0 and shows no value name.
  return option.get_type_size() == 0 ? "" : option.get_type_name();
}

std::string OptionLine(const CLI::Option& option) {
  // Without a short name, six blanks stand in for "  -x, " so the long names line up.
  std::string names =
      option.get_snames().empty() ? "      " : "  -" + option.get_snames()[0] + ", ";
  names += "--" + option.get_lnames().front();
  const std::string value = ValueName(option);
  if (!value.empty()) names += " " + value;
  // "  -o, --output TEXT" is 19 characters and is padded to 28, with the description on the same
  // line.
  if (names.size() < kNameWidth) {
    return names + std::string(kNameWidth - names.size(), ' ') +
           Wrap(option.get_description(), kNameWidth, true);
  }
  return names + "\n" + Wrap(option.get_description(), kNameWidth);
}

std::string UsageLine(const CLI::App& command) {
  // Needs a parent; it is only used for subcommands.
  std::string usage = command.get_parent()->get_name() + " " + command.get_name() + " [options]";
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional()) continue;
    usage += " " + option->get_type_name();
    // A positional taking more than one item is shown with "...".
    if (option->get_items_expected_max() > 1) usage += "...";
  }
  return usage;
}

}  // namespace

std::string HelpFormatter::CommandHelp(const CLI::App& command, bool with_footer) const {
  std::string help = UsageLine(command) + "\n" + Wrap(command.get_description(), 2);
  // The groups in the order of their first option; --help ends its group.
  const CLI::Option* help_option = command.get_help_ptr();
  std::vector<const CLI::Option*> options;
  for (const CLI::Option* option : command.get_options()) {
    if (!option->get_positional() && option != help_option) options.push_back(option);
  }
  // Moving --help last makes it end its group.
  if (help_option != nullptr) options.push_back(help_option);
  std::vector<std::string> groups;
  for (const CLI::Option* option : options) {
    const std::string& group = option->get_group();
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  for (const std::string& group : groups) {
    help += "\n";
    // The default group gets no heading.
    if (group != kDefaultGroup) help += Wrap(group + ":", 0);
    for (const CLI::Option* option : options) {
      if (option->get_group() == group) help += OptionLine(*option);
    }
  }
  if (with_footer && !command.get_footer().empty()) help += "\n" + Wrap(command.get_footer(), 0);
  return help;
}

std::string HelpFormatter::make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const {
  // Only the top app has no parent; any subcommand gets its own help.
  if (app->get_parent() != nullptr) return CommandHelp(*app, /*with_footer=*/true);
  std::string help = Wrap(app->get_description(), 0) + "\nUsage:\n";
  const std::vector<const CLI::App*> commands =
      app->get_subcommands([](const CLI::App*) { return true; });
  for (const CLI::App* command : commands) help += "  " + UsageLine(*command) + "\n";
  // The top app's own usage, after its subcommands.
  help += "  " + app->get_name() + " --help | --version\n";
  for (const CLI::App* command : commands) {
    help += "\n" + CommandHelp(*command, /*with_footer=*/false);
  }
  if (!app->get_footer().empty()) help += "\n" + Wrap(app->get_footer(), 0);
  return help;
}

}  // namespace zodadoz::cli
