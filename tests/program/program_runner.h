// Runs the built zodadoz program in a child process and collects what it
// printed, for the end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace zodadoz::testing {

struct ProgramRun {
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// `arguments` follow the program name; `directory` is its working folder.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& directory);

}  // namespace zodadoz::testing
