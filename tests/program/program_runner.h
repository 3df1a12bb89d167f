// Runs the built zodadoz program in a child process and collects what it
// printed, for the end-to-end tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace zodadoz::testing {

struct ProgramRun {
  int exit_code = -1;  // -1 when a signal ended the program
  std::string out;     // standard output
  std::string err;     // standard error
};

// How the child is set up besides its arguments.
struct ProgramSetup {
  // A limit on the size of every file the program writes (RLIMIT_FSIZE),
  // with SIGXFSZ ignored, so that a write past it fails like one on a full
  // disk ("File too large").
  std::optional<std::uint64_t> file_size_limit;
  // Standard output goes here instead of being collected.
  std::optional<std::string> stdout_path;
};

// The program running in the background.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& arguments, const std::string& directory,
                 const ProgramSetup& setup = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // True once standard output holds `text`; false when the program ended
  // or `timeout` passed first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
  void Signal(int signal_number);
  // Waits for the program to end.
  ProgramRun Wait();

 private:
  std::unique_ptr<TempDir> streams_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

// `arguments` follow the program name; `directory` is its working folder.
ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& directory,
                      const ProgramSetup& setup = {});

}  // namespace zodadoz::testing
