// The program's help, drawn from the CLI11 declarations: a usage line and
// a description per command, then its options in their groups, names in a
// 28-column field and the texts wrapped within 80 columns.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace zodadoz::cli {

class HelpFormatter : public CLI::Formatter {
 public:
  // The program's help holds every command's whole help.
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;

 private:
  std::string CommandHelp(const CLI::App& command, bool with_footer) const;
};

}  // namespace zodadoz::cli
