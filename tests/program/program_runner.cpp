/*
 * Starts the program in a forked child whose standard output and error go to files in a private
 * temporary folder and whose input comes from /dev/null, in the given working folder and with an
 * optional file size limit. The parent can poll the output file with WaitForOutput, send signals
 * with Signal, and collect the exit code and both streams with Wait. ended_ records that the child
 * has been reaped, so no call waits on it twice, and the destructor kills and reaps a child still
 * running. RunProgram is construction followed at once by Wait.
 */
#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace zodadoz::testing {

RunningProgram::RunningProgram(const std::vector<std::string>& arguments,
                               const std::string& directory, const ProgramSetup& setup)
    : streams_(std::make_unique<TempDir>()) {
  const std::string out_path = streams_->File("stdout");
  const std::string err_path = streams_->File("stderr");
  std::vector<std::string> words = {ZODADOZ_PROGRAM_PATH};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into words, which stays alive until execv runs in the child's copy of this memory.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // If fork fails pid_ stays negative, so Signal, Wait and the destructor do nothing and the exit
  // code stays -1.
  pid_ = fork();
  if (pid_ == 0) {
    const int out = open(setup.stdout_path.value_or(out_path).c_str(), O_WRONLY | O_CREAT, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    // Any setup failure in the child exits with 127, which the parent reports as the exit code.
    if (out < 0 || err < 0 || in < 0 || chdir(directory.c_str()) != 0) _exit(127);
    if (setup.file_size_limit) {
      // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
      // program.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(*setup.file_size_limit),
                         static_cast<rlim_t>(*setup.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
    }
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // execv returns only on failure.
    execv(argv[0], argv.data());
    _exit(127);
  }
}

RunningProgram::~RunningProgram() {
  // Kills and reaps an unfinished child so none outlives the test.
  if (pid_ > 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
  }
}

bool RunningProgram::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadFile(streams_->File("stdout")).find(text) != std::string::npos) return true;
    // WNOHANG reaps the child only if it has already ended; the extra read that follows catches
    // output written just before exiting.
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    if (ended_) return ReadFile(streams_->File("stdout")).find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

void RunningProgram::Signal(int signal_number) {
  if (pid_ > 0 && !ended_) kill(pid_, signal_number);
}

ProgramRun RunningProgram::Wait() {
  if (pid_ > 0 && !ended_ && waitpid(pid_, &status_, 0) == pid_) ended_ = true;
  ProgramRun run;
  // Only a normal exit sets the code; a child ended by a signal, or not reaped, leaves -1.
  if (ended_ && WIFEXITED(status_)) run.exit_code = WEXITSTATUS(status_);
  run.out = ReadFile(streams_->File("stdout"));
  run.err = ReadFile(streams_->File("stderr"));
  return run;
}

ProgramRun RunProgram(const std::vector<std::string>& arguments, const std::string& directory,
                      const ProgramSetup& setup) {
  return RunningProgram(arguments, directory, setup).Wait();
}

}  // namespace zodadoz::testing
